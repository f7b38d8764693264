// The Jet translator: any text, translated or refused, never crashes, and what it gives SQLite
// is read by SQLite as we read it. A small lexer with SQLite's own rules checks every
// translation: no comment, parameter, back-quoted name, blob or NUL byte may appear outside a
// literal (each could hide or change part of the statement), and the text stays about the size
// of its input, whatever the nesting.

#include "jetdialect.h"

#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

[[noreturn]] void Finding(const char* what, std::string_view jet, const std::string& sql)
{
    std::fprintf(stderr, "%s\n  jet: %.*s\n  sql: %s\n", what, static_cast<int>(jet.size()), jet.data(), sql.c_str());
    std::abort();
}

bool IsIdChar(unsigned char c) { return std::isalnum(c) || c == '_' || c == '$' || c >= 0x80; }
bool IsSqliteSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\f' || c == '\r'; }

// Past a quoted token starting at `i` that ends with `close` (doubled inside when `doubled`).
size_t PastQuoted(const std::string& s, size_t i, char close, bool doubled)
{
    for (size_t j = i + 1; j < s.size(); ++j) {
        if (s[j] != close)
            continue;
        if (doubled && j + 1 < s.size() && s[j + 1] == close) {
            ++j;
            continue;
        }
        return j + 1;
    }
    return s.size();
}

// What SQLite would read at `i` that the translation must never hold; nullptr when it is safe.
const char* Forbidden(const std::string& s, size_t i)
{
    const char c = s[i];
    const char next = i + 1 < s.size() ? s[i + 1] : '\0';
    if (c == '\0')
        return "NUL byte";
    if (c == '-' && next == '-')
        return "comment (--)";
    if (c == '/' && next == '*')
        return "comment (/*)";
    if (c == '`')
        return "back-quoted name";
    if (c == '?' || c == ':' || c == '@' || c == '$' || c == '#')
        return "parameter";
    if ((c == 'x' || c == 'X') && next == '\'')
        return "blob literal";
    return nullptr;
}

// Reads the translation token by token as SQLite's tokenizer does.
void CheckAsSqliteReadsIt(std::string_view jet, const std::string& sql)
{
    for (size_t i = 0; i < sql.size();) {
        if (const char* what = Forbidden(sql, i))
            Finding(what, jet, sql);
        const char c = sql[i];
        if (c == '\'' || c == '"')
            i = PastQuoted(sql, i, c, true);
        else if (c == '[')
            i = PastQuoted(sql, i, ']', false);
        else if (IsIdChar(static_cast<unsigned char>(c)))
            while (i < sql.size() && IsIdChar(static_cast<unsigned char>(sql[i])))
                ++i;
        else if (IsSqliteSpace(c))
            ++i;
        else
            ++i; // an operator or punctuation character, read alone
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view jet(reinterpret_cast<const char*>(data), size);
    std::string sql, error;
    if (!TranslateJetSql(jet, sql, error)) {
        if (error.empty())
            Finding("refused without a description", jet, sql);
        return 0;
    }
    // A date literal of five characters becomes a text of 21, and a Between writes its bounds
    // twice: ten times the input is room enough for any statement that grows only linearly.
    if (sql.size() > 10 * jet.size() + 64)
        Finding("translation out of proportion to its input", jet, sql);
    CheckAsSqliteReadsIt(jet, sql);
    return 0;
}
