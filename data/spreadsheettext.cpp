/*
 * Decides which CSV texts need a leading apostrophe so that a spreadsheet shows them as text, adds
 * it, and takes it off again on reading. NeedsSpreadsheetGuard looks past any apostrophes already
 * in front, so Guarded turns "'=x" into "''=x" and Unguarded strips only one, giving back "'=x".
 */
#include "spreadsheettext.h"

namespace {

// "-5", "+1.50", "-1,234": a spreadsheet reads it as the number it is, which is no harm.
bool IsPlainNumber(std::string_view text)
{
    // The caller passes the text from its first non-apostrophe character, so text is never empty
    // here; "-1,234" passes, while "-" and "-.," fail because they hold no digit.
    const std::string_view rest = text.substr(1);
    return (text.front() == '-' || text.front() == '+') && !rest.empty() &&
           rest.find_first_not_of("0123456789.,") == std::string_view::npos &&
           rest.find_first_of("0123456789") != std::string_view::npos;
}

} // namespace

bool NeedsSpreadsheetGuard(std::string_view text)
{
    const size_t first = text.find_first_not_of('\'');
    // A text of nothing but apostrophes, or none at all, needs no guard.
    if (first == std::string_view::npos || IsPlainNumber(text.substr(first)))
        return false;
    switch (text[first]) {
    case '=':
    case '+':
    case '-':
    case '@':
    case '\t':
    case '\r':
        return true;
    }
    return false;
}

std::string GuardedForSpreadsheet(std::string_view text)
{
    return NeedsSpreadsheetGuard(text) ? "'" + std::string(text) : std::string(text);
}

std::string UnguardedFromSpreadsheet(std::string_view text)
{
    // Checking the rest, not the whole text, means "'abc" (which Guarded left alone) stays "'abc",
    // while "'=x" loses its added apostrophe.
    if (text.starts_with('\'') && NeedsSpreadsheetGuard(text.substr(1)))
        text.remove_prefix(1);
    return std::string(text);
}
