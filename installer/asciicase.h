#pragma once
// Names compared as Windows compares them, for the installer's purposes: without regard to the
// case of the ASCII letters A-Z (other bytes must match as they are).

#include <string>
#include <string_view>

namespace quorrel {

// `text` with A-Z folded to a-z.
std::string LowerAscii(std::string_view text);

inline bool EqualIgnoringAsciiCase(std::string_view a, std::string_view b) { return LowerAscii(a) == LowerAscii(b); }

} // namespace quorrel
