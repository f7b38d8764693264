/*
 * Reads and writes a tab-separated list of computers and users. ParseBrowseList drops a leading
 * UTF-8 mark, or converts text that begins with a UTF-16 mark to UTF-8, then splits the text into
 * lines and passes each to a Reader. The Reader dispatches on the first word, checks field counts
 * and numbers, appends good entries to the list, and records a diagnostic naming the source and
 * line for each line it skips. The BrowseListLine functions write one line in the same layout,
 * turning separators inside text into spaces.
 */
#include "browselist.h"

#include "textcodec.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <strings.h>

namespace {

// Fields after the first word, the comment not counted.
constexpr size_t kComputerFields = 5; // name, platform, major, minor, type
constexpr size_t kUserFields = 4;     // name, full name, flags, user id

constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";
constexpr std::string_view kUtf16Mark = "\xFF\xFE";

// Strips spaces and tabs from both ends. A line made only of these gives an empty string.
std::string Trimmed(const std::string& text)
{
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string::npos)
        return "";
    return text.substr(first, text.find_last_not_of(" \t") + 1 - first);
}

// The first `fixed` tab-separated fields and, last, the rest of the line after them (the comment,
// "" when there is none); nothing when the line has fewer fields.
std::optional<std::vector<std::string>> SplitFields(const std::string& line, size_t fixed)
{
    std::vector<std::string> fields;
    size_t start = 0;
    // start may equal line.size(), so a trailing empty field still counts. With fixed 3, "a\tb\t"
    // gives a, b, an empty field, then an empty rest. "a\tb" gives only two fields, so the result
    // is nothing.
    while (fields.size() < fixed && start <= line.size()) {
        const size_t tab = std::min(line.find('\t', start), line.size());
        fields.push_back(line.substr(start, tab - start));
        start = tab + 1;
    }
    if (fields.size() < fixed)
        return std::nullopt;
    fields.push_back(start < line.size() ? line.substr(start) : "");
    return fields;
}

// A decimal number (a sign allowed, for types written as signed) or "0x" and hexadecimal digits,
// within 32 bits.
std::optional<uint32_t> ParseNumber(const std::string& field)
{
    const std::string text = Trimmed(field);
    if (text.empty())
        return std::nullopt;
    // Hexadecimal needs at least one character after "0x". "0x" alone is read as decimal, stops at
    // the x and is refused.
    const bool hex = text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X');
    char* end = nullptr;
    errno = 0;
    const long long value = std::strtoll(text.c_str() + (hex ? 2 : 0), &end, hex ? 16 : 10);
    // Values from -2147483648 to 4294967295 pass, so signed and unsigned 32-bit forms are both
    // accepted. For example, -1 is stored as 0xFFFFFFFF, while a minus sign after "0x" is refused.
    // errno is cleared first so that only this call's overflow counts.
    if (errno != 0 || *end != '\0' || (hex && text[2] == '-') || value < -2147483648LL || value > 0xFFFFFFFFLL)
        return std::nullopt;
    return static_cast<uint32_t>(value);
}

class Reader {
public:
    Reader(BrowseList& list, const std::string& source) : list_(list), source_(source) {}

    // Blank lines and lines whose first non-blank character is # are ignored. The first word is
    // the text before the first tab, compared without regard to case. The rest of the line is
    // handed on untrimmed.
    void ReadLine(const std::string& line, int number)
    {
        const std::string content = Trimmed(line);
        if (content.empty() || content[0] == '#')
            return;
        const std::string word = Trimmed(line.substr(0, line.find('\t')));
        const std::string rest = line.find('\t') == std::string::npos ? "" : line.substr(line.find('\t') + 1);
        if (strcasecmp(word.c_str(), "computer") == 0)
            ReadComputer(rest, number);
        else if (strcasecmp(word.c_str(), "user") == 0)
            ReadUser(rest, number);
        else
            Skip(number, "it starts with \"" + word + "\", not \"computer\" or \"user\"");
    }

    // A diagnostic line about line `number`.
    void Note(int number, const std::string& what)
    {
        list_.diagnostics.push_back(source_ + " line " + std::to_string(number) + ": " + what);
    }

private:
    void ReadComputer(const std::string& rest, int number)
    {
        const auto fields = SplitFields(rest, kComputerFields);
        if (!fields)
            return Skip(number, "a computer needs a name, platform, major and minor version and type");
        // The comment field is kept as written, untrimmed. The numbers are filled in only after
        // all four have parsed.
        BrowseComputer computer{Trimmed((*fields)[0]), 0, 0, 0, 0, (*fields)[5]};
        const auto platformId = ParseNumber((*fields)[1]), major = ParseNumber((*fields)[2]),
                   minor = ParseNumber((*fields)[3]), type = ParseNumber((*fields)[4]);
        if (computer.name.empty())
            return Skip(number, "the computer has no name");
        if (!platformId || !major || !minor || !type)
            return Skip(number, "platform, versions and type must be numbers of 32 bits");
        computer.platformId = *platformId;
        computer.versionMajor = *major;
        computer.versionMinor = *minor;
        computer.type = *type;
        list_.computers.push_back(std::move(computer));
    }

    void ReadUser(const std::string& rest, int number)
    {
        const auto fields = SplitFields(rest, kUserFields);
        if (!fields)
            return Skip(number, "a user needs a name, full name, flags and user id");
        // The user's comment is likewise kept untrimmed, and the two numbers are stored only when
        // both parse.
        BrowseUser user{Trimmed((*fields)[0]), Trimmed((*fields)[1]), 0, 0, (*fields)[4]};
        const auto flags = ParseNumber((*fields)[2]), userId = ParseNumber((*fields)[3]);
        if (user.name.empty())
            return Skip(number, "the user has no name");
        if (!flags || !userId)
            return Skip(number, "flags and user id must be numbers of 32 bits");
        user.flags = *flags;
        user.userId = *userId;
        list_.users.push_back(std::move(user));
    }

    // Every skip becomes a diagnostic ending in "line skipped", so a caller sees each rejected
    // line while the rest of the file is still read.
    void Skip(int number, const std::string& why) { Note(number, why + "; line skipped"); }

    BrowseList& list_;
    // source_ refers to the caller's string, so the Reader must not outlive the ParseBrowseList
    // call that made it.
    const std::string& source_;
};

// A text on one line of the file: the separators cannot appear inside it.
std::string OneLine(std::string text)
{
    for (char& c : text)
        if (c == '\t' || c == '\n' || c == '\r')
            c = ' ';
    return text;
}

std::string Hex(uint32_t value)
{
    char buffer[16];
    // "0x", up to eight hexadecimal digits and the terminator fit in 16 bytes. ParseNumber reads
    // this form back through its hexadecimal branch.
    std::snprintf(buffer, sizeof buffer, "0x%X", value);
    return buffer;
}

} // namespace

BrowseList ParseBrowseList(const std::string& bytes, const std::string& source)
{
    BrowseList list;
    Reader reader(list, source);
    const std::string_view view(bytes);
    // After a UTF-16 mark, all the rest is converted to UTF-8 first. Otherwise a UTF-8 mark is
    // dropped and the bytes are kept as they are.
    const bool utf16 = view.starts_with(kUtf16Mark);
    const std::string text = utf16 ? Utf16LeToUtf8(bytes.substr(kUtf16Mark.size()))
                                   : bytes.substr(view.starts_with(kUtf8Mark) ? kUtf8Mark.size() : 0);
    int number = 0;
    // A line ends at a line feed, with a carriage return before it removed. A last line without a
    // line feed is still read, and a final line feed adds no empty line. number counts every line,
    // blank ones included, so diagnostics match the file.
    for (size_t start = 0; start < text.size();) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        std::string line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        ++number;
        // Lines are decoded one by one: a file edited in tools of both kinds holds both, and one
        // Windows-1252 byte must not turn every UTF-8 text of the file into mojibake.
        if (!IsValidUtf8(line)) {
            line = Windows1252ToUtf8(line);
            reader.Note(number, "not UTF-8 text; read as Windows-1252");
        }
        reader.ReadLine(line, number);
        start = end + 1;
    }
    return list;
}

std::string BrowseListLine(const BrowseComputer& computer)
{
    // The platform and the versions are written in decimal and the type in hexadecimal;
    // ParseNumber accepts both forms.
    return "computer\t" + OneLine(computer.name) + "\t" + std::to_string(computer.platformId) + "\t" +
           std::to_string(computer.versionMajor) + "\t" + std::to_string(computer.versionMinor) + "\t" +
           Hex(computer.type) + "\t" + OneLine(computer.comment);
}

std::string BrowseListLine(const BrowseUser& user)
{
    // Flags are written in hexadecimal and the user id in decimal, matching what ParseNumber
    // reads.
    return "user\t" + OneLine(user.name) + "\t" + OneLine(user.fullName) + "\t" + Hex(user.flags) + "\t" +
           std::to_string(user.userId) + "\t" + OneLine(user.comment);
}

// The file for a domain is named after it; for example, "WORKGROUP" gives "WORKGROUP.browse".
std::string BrowseListFileName(const std::string& domain) { return domain + ".browse"; }
