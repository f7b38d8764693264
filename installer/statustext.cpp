/*
 * Whole percentages only: step 3 of 8 gives "37% Complete", and step 0 counts as 1, giving 12.
 */
#include "statustext.h"

namespace quorrel {

std::string StatusText(const std::string& text, int total, int step)
{
    if (total < 1)
        return text;
    const long long counted = step == 0 ? 1 : step;
    return text + " " + std::to_string(counted * 100 / total) + "% Complete";
}

} // namespace quorrel
