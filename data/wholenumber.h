#pragma once
// The one reader of whole numbers typed or given as text (a count, a key, a setting, a licence
// count, a validation period): blanks and tabs around it are allowed, then an optional sign and
// digits only. A number outside [lowest, highest], however many digits it has, is no number.

#include <optional>
#include <string_view>

std::optional<int> ReadWholeNumber(std::string_view text, int lowest, int highest);
