#include "jetdialect.h"

#include "jetdate.h"

#include <algorithm>
#include <cctype>
#include <optional>
#include <vector>

namespace {

enum class TokenKind { Space, Word, Number, String, Quoted, Bracketed, Date, Punct };

struct Token {
    TokenKind kind;
    std::string_view text;
};

// SQLite's identifier characters: a name may hold "$", but not start with it.
bool IsWordStart(unsigned char c) { return std::isalpha(c) || c == '_' || c >= 0x80; }
bool IsWordChar(unsigned char c) { return std::isalnum(c) || c == '_' || c == '$' || c >= 0x80; }

bool EqualsNoCase(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

// Length of a literal that starts at `pos` with `open` and ends with `close`; a doubled closing
// character inside stands for itself when `doubled` is set. Returns 0 when it never ends.
size_t LiteralLength(std::string_view s, size_t pos, char close, bool doubled)
{
    for (size_t i = pos + 1; i < s.size(); ++i) {
        if (s[i] != close)
            continue;
        if (doubled && i + 1 < s.size() && s[i + 1] == close) {
            ++i;
            continue;
        }
        return i - pos + 1;
    }
    return 0;
}

constexpr std::string_view kIdentity = "@@identity";

// "@@Identity" at `pos`, as a whole word.
bool IsIdentityAt(std::string_view s, size_t pos)
{
    const std::string_view word = s.substr(pos, kIdentity.size());
    const size_t after = pos + kIdentity.size();
    return EqualsNoCase(word, kIdentity) && (after >= s.size() || !IsWordChar(static_cast<unsigned char>(s[after])));
}

// Forms that SQLite reads but Jet does not have. Refused, because our reading of the statement
// and SQLite's would differ: a parameter or a back-quoted name can swallow what we take for a
// literal, and x'...' is a blob to SQLite but a name and a text to us.
bool RefuseForeignForm(std::string_view s, size_t i, std::string& error)
{
    const char c = s[i];
    if (c == '`') {
        error = "Back-quoted names are not part of the statement language; write [name] instead: '" +
                std::string(s.substr(i, 40)) + "'.";
        return true;
    }
    if (c == '?' || c == ':' || c == '$' || (c == '@' && !IsIdentityAt(s, i))) {
        error = "Query parameters (?, :name, @name, $name) are not allowed in a statement: '" +
                std::string(s.substr(i, 40)) + "'.";
        return true;
    }
    if ((c == 'x' || c == 'X') && i + 1 < s.size() && s[i + 1] == '\'' &&
        (i == 0 || !IsWordChar(static_cast<unsigned char>(s[i - 1])))) {
        error = "Binary (blob) literals are not allowed in a statement: '" + std::string(s.substr(i, 40)) + "'.";
        return true;
    }
    return false;
}

bool Tokenize(std::string_view s, std::vector<Token>& tokens, std::string& error)
{
    // SQLite stops reading at a NUL byte: whatever followed it, a condition too, would be lost.
    if (s.find('\0') != std::string_view::npos) {
        error = "The statement holds a NUL character (byte 0), which no statement may contain.";
        return false;
    }
    size_t i = 0;
    while (i < s.size()) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        size_t n = 1;
        TokenKind kind = TokenKind::Punct;
        if (RefuseForeignForm(s, i, error))
            return false;
        if (c == '@') {
            n = kIdentity.size();
            kind = TokenKind::Word;
        } else if (std::isspace(c)) {
            while (i + n < s.size() && std::isspace(static_cast<unsigned char>(s[i + n])))
                ++n;
            kind = TokenKind::Space;
        } else if (c == '\'' || c == '"' || c == '[' || c == '#') {
            const char close = c == '[' ? ']' : static_cast<char>(c);
            n = LiteralLength(s, i, close, c == '\'' || c == '"');
            if (n == 0) {
                error = c == '['   ? "Invalid bracketing of name '" + std::string(s.substr(i)) + "'."
                        : c == '#' ? "Syntax error in date in query expression '" + std::string(s.substr(i)) + "'."
                                   : "Syntax error in string in query expression '" + std::string(s.substr(i)) + "'.";
                return false;
            }
            kind = c == '\''  ? TokenKind::String
                   : c == '"' ? TokenKind::Quoted
                   : c == '[' ? TokenKind::Bracketed
                              : TokenKind::Date;
        } else if (std::isdigit(c) ||
                   (c == '.' && i + 1 < s.size() && std::isdigit(static_cast<unsigned char>(s[i + 1])))) {
            while (i + n < s.size() && (std::isalnum(static_cast<unsigned char>(s[i + n])) || s[i + n] == '.'))
                ++n;
            kind = TokenKind::Number;
        } else if (IsWordStart(c)) {
            while (i + n < s.size() && IsWordChar(static_cast<unsigned char>(s[i + n])))
                ++n;
            kind = TokenKind::Word;
        }
        tokens.push_back({kind, s.substr(i, n)});
        i += n;
    }
    return true;
}

bool IsWord(const Token& t, std::string_view word) { return t.kind == TokenKind::Word && EqualsNoCase(t.text, word); }
bool IsPunct(const Token& t, char c) { return t.kind == TokenKind::Punct && t.text[0] == c; }

// Words that end the upper bound of a Between (a ";" ends it at any depth, see UpperBoundEnd).
bool EndsBetweenOperand(const Token& t)
{
    static const char* const kWords[] = {"and",  "or",   "order", "group", "having", "union", "as",
                                         "then", "else", "end",   "when",  "where",  "limit"};
    if (t.kind == TokenKind::Word)
        return std::any_of(std::begin(kWords), std::end(kWords),
                           [&](const char* w) { return EqualsNoCase(t.text, w); });
    return IsPunct(t, ',');
}

bool IsIdentChar(char c) { return IsWordChar(static_cast<unsigned char>(c)); }

constexpr const char* kNestedBetween = "Between cannot stand inside a bound of another Between.";

// A [bracketed] name as the server names it: folded to lower case as the server folds the
// names it was given bare, in double quotes.
std::string ServerName(std::string_view bracketed)
{
    std::string name = "\"";
    for (size_t i = 1; i + 1 < bracketed.size(); ++i) {
        name += static_cast<char>(std::tolower(static_cast<unsigned char>(bracketed[i])));
        if (bracketed[i] == '"')
            name += '"';
    }
    return name + "\"";
}

// A Jet text in double quotes ("O'Neil ""Pro""") as an SQLite text literal ('O''Neil "Pro"'):
// SQLite would read it as a column's name whenever a column of that name exists.
std::string TextLiteral(std::string_view quoted)
{
    std::string literal = "'";
    for (size_t i = 1; i + 1 < quoted.size(); ++i) {
        if (quoted[i] == '"')
            ++i; // the second of a doubled quote
        literal += quoted[i];
        if (quoted[i] == '\'')
            literal += '\'';
    }
    return literal + "'";
}

bool IsComparison(const Token& t) { return IsPunct(t, '<') || IsPunct(t, '>') || IsPunct(t, '='); }
bool IsNamePart(const Token& t) { return t.kind == TokenKind::Word || t.kind == TokenKind::Bracketed; }

// Column references compared with a date literal ("Asset.Last_Test < #1/3/2025#", "#1/3/2025# <=
// [Last_Test]", "Last_Test Between #...# And ...") are read through StoredDate (storeddate.h), so
// that a date another program wrote in another form compares as the date it is.
class DateComparisons {
public:
    DateComparisons(const std::vector<Token>& tokens, JetTarget target)
        : tokens_(tokens), opens_(tokens.size()), closes_(tokens.size())
    {
        // A server's date columns hold dates of one type only.
        for (size_t i = 0; i < tokens_.size() && target == JetTarget::Sqlite; ++i)
            if (tokens_[i].kind == TokenKind::Date)
                MarkAround(i);
    }

    // Whether StoredDate( opens before the token, and ) closes after it.
    bool OpensAt(size_t i) const { return opens_[i]; }
    bool ClosesAt(size_t i) const { return closes_[i]; }

private:
    static constexpr size_t kNone = static_cast<size_t>(-1);

    size_t Solid(size_t i, int step) const
    {
        if (i == kNone)
            return kNone;
        for (const Token* t = At(i, step); t; t = At(i, step)) {
            i = static_cast<size_t>(t - tokens_.data());
            if (t->kind != TokenKind::Space)
                return i;
        }
        return kNone;
    }

    // The first token past the comparison operator that starts at `i` ("<", "<=", "<>" ...), or
    // kNone when no operator starts there; `step` says the direction.
    size_t PastOperator(size_t i, int step) const
    {
        if (i == kNone || !IsComparison(tokens_[i]))
            return kNone;
        while (At(i, step) && IsComparison(*At(i, step)))
            i = static_cast<size_t>(static_cast<long>(i) + step);
        return Solid(i, step);
    }

    void MarkAround(size_t literal)
    {
        const size_t before = Solid(literal, -1);
        if (before != kNone && IsWord(tokens_[before], "between"))
            MarkName(Solid(before, -1), -1);
        else if (!IsAssignment(before))
            MarkName(PastOperator(before, -1), -1);
        MarkName(PastOperator(Solid(literal, +1), +1), +1);
    }

    // Whether the token is the "=" of an Update's Set list ("Set Last_Test = #...#"), which
    // writes the date rather than comparing with it: the nearest clause word before it, outside
    // parentheses, is Set.
    bool IsAssignment(size_t i) const
    {
        if (i == kNone || !IsPunct(tokens_[i], '=') || (At(i, -1) && IsComparison(*At(i, -1))))
            return false;
        static const char* const kClauses[] = {"where", "select", "on", "having", "when", "then", "else", "from"};
        int depth = 0;
        for (const Token* t = At(i, -1); t; t = At(static_cast<size_t>(t - tokens_.data()), -1)) {
            if (IsPunct(*t, ')'))
                ++depth;
            else if (IsPunct(*t, '(') && --depth < 0)
                return false;
            else if (depth == 0 && IsWord(*t, "set"))
                return true;
            else if (depth == 0 && std::any_of(std::begin(kClauses), std::end(kClauses),
                                               [t](const char* w) { return IsWord(*t, w); }))
                return false;
        }
        return false;
    }

    // The token `offset` places from `i`, or nullptr past either end.
    const Token* At(size_t i, int offset) const
    {
        const auto at = static_cast<long>(i) + offset;
        return at >= 0 && at < static_cast<long>(tokens_.size()) ? &tokens_[static_cast<size_t>(at)] : nullptr;
    }

    // Marks the dotted name that starts (step +1) or ends (step -1) at `i`: name parts joined by
    // dots, not a function call.
    void MarkName(size_t i, int step)
    {
        if (i == kNone || !IsNamePart(tokens_[i]))
            return;
        size_t far = i;
        while (At(far, step) && IsPunct(*At(far, step), '.') && At(far, 2 * step) && IsNamePart(*At(far, 2 * step)))
            far = static_cast<size_t>(static_cast<long>(far) + 2 * step);
        const size_t first = std::min(i, far), last = std::max(i, far);
        if (At(last, 1) && IsPunct(*At(last, 1), '('))
            return;
        if (opens_[first] && closes_[last])
            return;
        opens_[first] = true;
        closes_[last] = true;
    }

    const std::vector<Token>& tokens_;
    std::vector<bool> opens_, closes_;
};

class Translator {
public:
    Translator(const std::vector<Token>& tokens, JetTarget target)
        : tokens_(tokens), dates_(tokens, target), server_(target == JetTarget::Server)
    {
    }

    bool Run(std::string& out, std::string& error)
    {
        if (!Emit(0, tokens_.size(), out)) {
            error = error_;
            return false;
        }
        return true;
    }

private:
    const std::vector<Token>& tokens_;
    const DateComparisons dates_;
    const bool server_;
    std::string error_;

    const Token* Neighbour(size_t index, int step, size_t begin, size_t end) const
    {
        for (size_t i = index + step; i >= begin && i < end; i += step)
            if (tokens_[i].kind != TokenKind::Space)
                return &tokens_[i];
        return nullptr;
    }

    static void Append(std::string& out, std::string_view text)
    {
        // Keep "--" and "/*" from forming where Jet has none: SQLite would read a comment. Keep a
        // text (a translated date literal) apart from a text or name before it: SQLite would read
        // 'a''2000-01-01' as one text, and x'...' as a blob.
        if (!out.empty() && !text.empty() &&
            ((out.back() == '-' && text.front() == '-') || (out.back() == '/' && text.front() == '*') ||
             (text.front() == '\'' && (out.back() == '\'' || IsIdentChar(out.back())))))
            out += ' ';
        out += text;
    }

    bool Emit(size_t begin, size_t end, std::string& out)
    {
        for (size_t i = begin; i < end; ++i) {
            const Token& t = tokens_[i];
            const size_t at = i; // a Between moves i past its bounds, which close their own names
            if (dates_.OpensAt(i))
                Append(out, !out.empty() && IsIdentChar(out.back()) ? " StoredDate(" : "StoredDate(");
            if (t.kind == TokenKind::Date) {
                std::string iso;
                if (!ParseJetDateLiteral(t.text.substr(1, t.text.size() - 2), iso)) {
                    error_ = "Syntax error in date in query expression '" + std::string(t.text) + "'.";
                    return false;
                }
                Append(out, server_ ? " TIMESTAMP '" + iso + "'" : "'" + iso + "'");
            } else if (t.kind == TokenKind::Bracketed && server_) {
                Append(out, ServerName(t.text));
            } else if (t.kind == TokenKind::Quoted) {
                Append(out, TextLiteral(t.text));
            } else if (IsWord(t, "between") && FindBetweenAnd(i, end)) {
                size_t next = 0;
                if (!EmitBetween(i, end, out, next))
                    return false;
                i = next - 1;
            } else if (t.kind == TokenKind::Word) {
                EmitWord(i, begin, end, out);
            } else if (IsPunct(t, '+') && BesideText(i, begin, end)) {
                Append(out, "||");
            } else if (IsPunct(t, '&')) {
                Append(out, "||");
            } else {
                Append(out, t.text);
            }
            if (dates_.ClosesAt(at))
                Append(out, ")");
        }
        return true;
    }

    bool BesideText(size_t i, size_t begin, size_t end) const
    {
        const Token* before = Neighbour(i, -1, begin, end);
        const Token* after = Neighbour(i, +1, begin, end);
        return (before && before->kind == TokenKind::String) || (after && after->kind == TokenKind::String);
    }

    void EmitWord(size_t i, size_t begin, size_t end, std::string& out)
    {
        const Token& t = tokens_[i];
        const Token* before = Neighbour(i, -1, begin, end);
        const bool qualified = before && IsPunct(*before, '.');
        if (EqualsNoCase(t.text, "@@identity")) {
            Append(out, server_ ? "Last_Identity()" : "last_insert_rowid()");
        } else if (!qualified && EqualsNoCase(t.text, "true")) {
            Append(out, "-1");
        } else if (!qualified && EqualsNoCase(t.text, "false")) {
            Append(out, "0");
        } else {
            Append(out, t.text);
            if (IsUpdateAlias(i))
                out += " AS";
        }
    }

    // "Update Table Alias Set": true at the table's name, so that AS follows it.
    bool IsUpdateAlias(size_t i) const
    {
        const Token* update = Neighbour(i, -1, 0, tokens_.size());
        if (!update || !IsWord(*update, "update") || Neighbour(update - &tokens_[0], -1, 0, tokens_.size()))
            return false;
        const Token* alias = Neighbour(i, +1, 0, tokens_.size());
        if (!alias || (alias->kind != TokenKind::Word && alias->kind != TokenKind::Bracketed) ||
            IsWord(*alias, "set") || IsWord(*alias, "as"))
            return false;
        const Token* set = Neighbour(alias - &tokens_[0], +1, 0, tokens_.size());
        return set && IsWord(*set, "set");
    }

    // The "And" of the Between at `between`, or 0 when it has none (then it is left to SQLite).
    size_t FindBetweenAnd(size_t between, size_t end) const
    {
        int depth = 0;
        for (size_t j = between + 1; j < end; ++j) {
            if (IsPunct(tokens_[j], '('))
                ++depth;
            else if (IsPunct(tokens_[j], ')') && --depth < 0)
                return 0;
            else if (IsPunct(tokens_[j], ';') || IsWord(tokens_[j], "between"))
                return j; // not an And: EmitBetween refuses what is not a plain Between
            else if (depth == 0 && IsWord(tokens_[j], "and"))
                return j;
        }
        return 0;
    }

    size_t UpperBoundEnd(size_t from, size_t end) const
    {
        int depth = 0;
        for (size_t j = from; j < end; ++j) {
            if (IsPunct(tokens_[j], '('))
                ++depth;
            else if ((IsPunct(tokens_[j], ')') && --depth < 0) || IsPunct(tokens_[j], ';'))
                return j;
            else if (depth == 0 && EndsBetweenOperand(tokens_[j]))
                return j;
        }
        return end;
    }

    bool HoldsBetween(size_t from, size_t to) const
    {
        for (size_t j = from; j < to; ++j)
            if (IsWord(tokens_[j], "between"))
                return true;
        return false;
    }

    // Each bound is written twice (in min and max), so a Between inside a bound would double
    // the statement at every level: refused, as no window writes one.
    bool EmitBetween(size_t i, size_t end, std::string& out, size_t& next)
    {
        const size_t andAt = FindBetweenAnd(i, end);
        if (!IsWord(tokens_[andAt], "and")) {
            error_ = IsWord(tokens_[andAt], "between") ? kNestedBetween
                                                       : "Between operator without And in query expression.";
            return false;
        }
        const size_t upperEnd = UpperBoundEnd(andAt + 1, end);
        if (HoldsBetween(andAt + 1, upperEnd)) {
            error_ = kNestedBetween;
            return false;
        }
        std::string low, high;
        if (!Emit(i + 1, andAt, low) || !Emit(andAt + 1, upperEnd, high))
            return false;
        Append(out, tokens_[i].text);
        const char* least = server_ ? " LEAST(" : " min(";
        const char* greatest = server_ ? " GREATEST(" : " max(";
        out += least + low + "," + high + ") " + std::string(tokens_[andAt].text) + greatest + low + "," + high + ") ";
        next = upperEnd;
        return true;
    }
};

// ---- date literals ----

struct DatePart {
    enum Kind { Number, Month, Colon, Meridiem } kind;
    int value;
    size_t digits;
};

int MonthFromName(std::string_view word)
{
    for (int m = 1; m <= 12; ++m) {
        const std::string_view full = MonthName(m);
        if (EqualsNoCase(word, full) ||
            (word.size() >= 3 && word.size() < full.size() && EqualsNoCase(word, full.substr(0, word.size()))))
            return m;
    }
    return 0;
}

bool SplitDateParts(std::string_view s, std::vector<DatePart>& parts)
{
    for (size_t i = 0; i < s.size();) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        if (std::isdigit(c)) {
            size_t n = 0;
            int value = 0;
            while (i + n < s.size() && std::isdigit(static_cast<unsigned char>(s[i + n])) && n < 5)
                value = value * 10 + (s[i + n++] - '0');
            if (i + n < s.size() && std::isdigit(static_cast<unsigned char>(s[i + n])))
                return false;
            parts.push_back({DatePart::Number, value, n});
            i += n;
        } else if (std::isalpha(c)) {
            size_t n = 0;
            while (i + n < s.size() && std::isalpha(static_cast<unsigned char>(s[i + n])))
                ++n;
            const std::string_view word = s.substr(i, n);
            if (EqualsNoCase(word, "am") || EqualsNoCase(word, "pm"))
                parts.push_back({DatePart::Meridiem, EqualsNoCase(word, "pm") ? 1 : 0, 0});
            else if (int month = MonthFromName(word))
                parts.push_back({DatePart::Month, month, 0});
            else
                return false;
            i += n;
        } else if (c == ':') {
            parts.push_back({DatePart::Colon, 0, 0});
            ++i;
        } else if (c == '/' || c == '-' || c == '.' || c == ',' || std::isspace(c)) {
            ++i;
        } else {
            return false;
        }
    }
    return true;
}

int FullYear(const DatePart& p) { return p.digits <= 2 ? (p.value < 30 ? 2000 + p.value : 1900 + p.value) : p.value; }

bool ReadTime(const std::vector<DatePart>& parts, size_t from, CivilDateTime& t)
{
    std::vector<int> fields;
    int meridiem = -1;
    for (size_t i = from; i < parts.size(); ++i) {
        if (parts[i].kind == DatePart::Number && (i == from || parts[i - 1].kind == DatePart::Colon))
            fields.push_back(parts[i].value);
        else if (parts[i].kind == DatePart::Meridiem && i + 1 == parts.size())
            meridiem = parts[i].value;
        else if (parts[i].kind != DatePart::Colon || i + 1 == parts.size())
            return false;
    }
    if (fields.size() < 2 || fields.size() > 3)
        return false;
    t.hour = fields[0];
    t.minute = fields[1];
    t.second = fields.size() == 3 ? fields[2] : 0;
    if (meridiem >= 0) {
        if (t.hour < 1 || t.hour > 12)
            return false;
        t.hour = t.hour % 12 + (meridiem ? 12 : 0);
    }
    return true;
}

bool ReadDate(const std::vector<DatePart>& parts, CivilDateTime& t)
{
    std::vector<DatePart> numbers;
    int month = 0;
    for (const DatePart& p : parts) {
        if (p.kind == DatePart::Month) {
            if (month)
                return false;
            month = p.value;
        } else if (p.kind == DatePart::Number) {
            numbers.push_back(p);
        } else {
            return false;
        }
    }
    if (month) { // 07/Mar/2004, 7 March 2004, Mar 7, 2004
        if (numbers.size() != 2)
            return false;
        const bool yearFirst = numbers[0].digits == 4;
        t.month = month;
        t.day = yearFirst ? numbers[1].value : numbers[0].value;
        t.year = FullYear(yearFirst ? numbers[0] : numbers[1]);
        return true;
    }
    if (numbers.size() != 3)
        return false;
    if (numbers[0].digits == 4) { // 2004-03-07
        t.year = numbers[0].value;
        t.month = numbers[1].value;
        t.day = numbers[2].value;
        return true;
    }
    // Jet reads numeric dates month first, and day first only when that cannot be a month.
    t.year = FullYear(numbers[2]);
    t.month = numbers[0].value;
    t.day = numbers[1].value;
    if (t.month > 12 && t.day <= 12)
        std::swap(t.month, t.day);
    return true;
}

} // namespace

bool ParseJetDateLiteral(std::string_view content, std::string& iso)
{
    std::vector<DatePart> parts;
    if (!SplitDateParts(content, parts) || parts.empty())
        return false;
    // The time starts at the first number that a colon follows.
    size_t timeAt = parts.size();
    for (size_t i = 0; i + 1 < parts.size(); ++i)
        if (parts[i].kind == DatePart::Number && parts[i + 1].kind == DatePart::Colon) {
            timeAt = i;
            break;
        }
    CivilDateTime t;
    const std::vector<DatePart> dateParts(parts.begin(), parts.begin() + static_cast<long>(timeAt));
    if (!dateParts.empty() && !ReadDate(dateParts, t))
        return false;
    if (timeAt < parts.size() && !ReadTime(parts, timeAt, t))
        return false;
    if (!IsValidCivil(t))
        return false;
    iso = FormatIsoDateTime(t);
    return true;
}

bool TranslateJetSql(std::string_view jet, std::string& sql, std::string& error, JetTarget target)
{
    std::vector<Token> tokens;
    if (!Tokenize(jet, tokens, error))
        return false;
    sql.clear();
    sql.reserve(jet.size() + 16);
    return Translator(tokens, target).Run(sql, error);
}
