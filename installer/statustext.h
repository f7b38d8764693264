#pragma once
// The status line's text for a step of a longer run.

#include <string>

namespace quorrel {

// With `total` of 1 or more: the text, a space, step × 100 ÷ total (integer division; a step of
// 0 counts as 1) and "% Complete". With `total` of 0 or less: the text alone.
std::string StatusText(const std::string& text, int total, int step);

} // namespace quorrel
