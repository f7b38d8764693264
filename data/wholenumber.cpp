/*
 * Trims blanks and tabs, parses one optionally signed decimal integer that must fill the rest, and
 * accepts it only within [lowest, highest].
 */
#include "wholenumber.h"

#include <charconv>

std::optional<int> ReadWholeNumber(std::string_view text, int lowest, int highest)
{
    const size_t first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos)
        return std::nullopt;
    text = text.substr(first, text.find_last_not_of(" \t") - first + 1);
    // A plus is dropped because from_chars rejects it; "+-5" and a lone "+" keep their plus and
    // fail.
    if (text.front() == '+' && text.size() > 1 && text[1] != '-')
        text.remove_prefix(1);
    long long value = 0;
    const auto [stop, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || stop != text.data() + text.size() || value < lowest || value > highest)
        return std::nullopt;
    return static_cast<int>(value);
}
