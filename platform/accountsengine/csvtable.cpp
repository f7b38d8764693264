/*
 * Reads and writes the comma-separated tables of csvtable.h. ParseCsv strips a leading byte-order
 * mark and hands the rest to CsvReader. The reader first checks that the whole text is UTF-8, then
 * walks it record by record with one cursor and a line counter, splitting each record into plain
 * or quoted fields. The first record that is not blank becomes the header, and every later record
 * must be as wide. FormatCsv writes the mark back, then the header and the rows through
 * AppendRecord, quoting a field only where it would otherwise be split, merged or skipped when
 * read back.
 */
#include "csvtable.h"

#include <strings.h>

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// The length of the UTF-8 sequence at `i`, or 0 when it is not one (overlong forms, surrogates
// and code points above U+10FFFF included).
size_t Utf8Length(std::string_view s, size_t i)
{
    // Past the end this reads 0, which is not a continuation byte, so a sequence cut short by the
    // end of the text fails the checks below instead of reading out of range.
    const auto byte = [&](size_t k) { return k < s.size() ? static_cast<unsigned char>(s[k]) : 0u; };
    const unsigned c = byte(i);
    if (c < 0x80)
        return 1;
    const auto follows = [&](size_t k) { return (byte(k) & 0xC0) == 0x80; };
    // C0 and C1 could only start overlong two-byte forms, so a two-byte sequence starts at C2.
    if (c >= 0xC2 && c <= 0xDF)
        return follows(i + 1) ? 2 : 0;
    if (c >= 0xE0 && c <= 0xEF) {
        const unsigned c1 = byte(i + 1);
        // After E0, a second byte below A0 would be an overlong form; after ED, a second byte of
        // A0 or more would encode a surrogate.
        const bool ok = follows(i + 1) && follows(i + 2) && !(c == 0xE0 && c1 < 0xA0) && !(c == 0xED && c1 >= 0xA0);
        return ok ? 3 : 0;
    }
    if (c >= 0xF0 && c <= 0xF4) {
        const unsigned c1 = byte(i + 1);
        // After F0, a second byte below 90 would be overlong; after F4, one of 90 or more would
        // lie above U+10FFFF; lead bytes F5 and up fall through to 0.
        const bool ok = follows(i + 1) && follows(i + 2) && follows(i + 3) && !(c == 0xF0 && c1 < 0x90) &&
                        !(c == 0xF4 && c1 >= 0x90);
        return ok ? 4 : 0;
    }
    return 0;
}

// Walks the text once with the cursor i_ and counts passed line ends in line_, including those
// inside quoted fields, so each error can name a real line of the file.
class CsvReader {
public:
    CsvReader(std::string_view text, const std::string& fileName) : s_(text), file_(fileName) {}

    bool Read(CsvTable& table, std::string& error)
    {
        if (!CheckUtf8(error))
            return false;
        std::vector<std::string> fields;
        while (i_ < s_.size()) {
            // The record's first line is kept here because a quoted field may move line_ on before
            // the width is checked.
            const int line = line_;
            fields.clear();
            if (!ReadRecord(fields, error))
                return false;
            // A lone empty field that is unquoted is a blank line; a lone field written as "" is a
            // real record of one empty field, and AppendField writes it quoted so that it is not
            // dropped here.
            if (fields.size() == 1 && fields[0].empty() && !quotedField_)
                continue; // an empty line
            // Blank lines before the header are skipped as well; a text without records leaves
            // both the header and the rows empty.
            if (table.header.empty()) {
                table.header = std::move(fields);
            } else if (fields.size() != table.header.size()) {
                error = At(line) + "the record has " + std::to_string(fields.size()) +
                        " fields where the header names " + std::to_string(table.header.size()) + ".";
                return false;
            } else {
                table.rows.push_back(std::move(fields));
            }
        }
        return true;
    }

private:
    std::string At(int line) const { return file_ + ", line " + std::to_string(line) + ": "; }

    // Runs before any parsing, so the readers never meet a broken sequence. For example, a Latin-1
    // é (byte E9 followed by an ASCII letter) fails with "a byte 0xE9".
    bool CheckUtf8(std::string& error) const
    {
        int line = 1;
        for (size_t i = 0; i < s_.size();) {
            const size_t n = Utf8Length(s_, i);
            if (n == 0) {
                static const char kHex[] = "0123456789ABCDEF";
                const auto c = static_cast<unsigned char>(s_[i]);
                error = At(line) + "the text is not UTF-8 (a byte 0x" + kHex[c >> 4] + kHex[c & 15] +
                        " where a character should start); save the file as UTF-8.";
                return false;
            }
            line += s_[i] == '\n';
            i += n;
        }
        return true;
    }

    // A CR counts as a line end only when an LF follows, so a lone CR stays in a plain field's
    // text.
    bool AtLineEnd() const { return s_[i_] == '\n' || (s_[i_] == '\r' && i_ + 1 < s_.size() && s_[i_ + 1] == '\n'); }

    void SkipLineEnd()
    {
        i_ += s_[i_] == '\r' ? 2 : 1;
        ++line_;
    }

    // Reads one record and the line end after it.
    bool ReadRecord(std::vector<std::string>& fields, std::string& error)
    {
        // Reset for each record, so that Read can tell a blank line from a record holding one
        // quoted empty field.
        quotedField_ = false;
        for (;;) {
            std::string field;
            if (!(i_ < s_.size() && s_[i_] == '"' ? ReadQuoted(field, error) : ReadPlain(field, error)))
                return false;
            fields.push_back(std::move(field));
            // Text that ends without a line end still closes the last record. Text ending in "a,"
            // gives the fields a and an empty one, because the loop reads one more plain field
            // after the comma.
            if (i_ >= s_.size())
                return true;
            if (AtLineEnd()) {
                SkipLineEnd();
                return true;
            }
            // Only a comma can stand here: ReadPlain stops at a comma or a line end, and
            // ReadQuoted refuses anything else after its closing quote.
            ++i_; // the comma
        }
    }

    bool ReadPlain(std::string& field, std::string& error)
    {
        const size_t start = i_;
        while (i_ < s_.size() && s_[i_] != ',' && !AtLineEnd()) {
            // A quote may only be a field's first byte, where it opens a quoted field.
            if (s_[i_] == '"') {
                error = At(line_) + "a quote inside a field that is not enclosed in quotes.";
                return false;
            }
            ++i_;
        }
        field.assign(s_.substr(start, i_ - start));
        return true;
    }

    bool ReadQuoted(std::string& field, std::string& error)
    {
        quotedField_ = true;
        // The opening line is kept so that an unclosed quote is reported where it began, not at
        // the end of the text.
        const int opened = line_;
        ++i_;
        for (;;) {
            const size_t quote = s_.find('"', i_);
            if (quote == std::string_view::npos) {
                error = At(opened) + "a quote opens a field that is never closed.";
                return false;
            }
            for (size_t k = i_; k < quote; ++k)
                line_ += s_[k] == '\n';
            field.append(s_.substr(i_, quote - i_));
            i_ = quote + 1;
            // A doubled quote stands for one quote and the scan goes on; for example "a""b" reads
            // as a"b.
            if (i_ < s_.size() && s_[i_] == '"') {
                field += '"';
                ++i_;
                continue;
            }
            if (i_ < s_.size() && s_[i_] != ',' && !AtLineEnd()) {
                error = At(line_) + "text follows the closing quote of a field.";
                return false;
            }
            return true;
        }
    }

    std::string_view s_;
    // This is a reference, so the reader must not outlive the name it was given; ParseCsv makes
    // and uses its reader within one call.
    const std::string& file_;
    size_t i_ = 0;
    int line_ = 1;
    bool quotedField_ = false;
};

// A field is quoted when it holds a comma, a quote or a line break; also when it begins with a
// byte-order mark, which at the start of the text would be read as the file's mark, and when it
// is a record's only field and empty, which would be an empty line, and empty lines are skipped.
void AppendField(std::string& out, const std::string& field, bool alone)
{
    const bool plain = field.find_first_of(",\"\r\n") == std::string::npos && !field.starts_with(kByteOrderMark) &&
                       !(alone && field.empty());
    if (plain) {
        out += field;
        return;
    }
    out += '"';
    // Each quote is doubled, so the field a"b is written "a""b".
    for (char c : field) {
        if (c == '"')
            out += '"';
        out += c;
    }
    out += '"';
}

void AppendRecord(std::string& out, const std::vector<std::string>& fields)
{
    for (size_t k = 0; k < fields.size(); ++k) {
        if (k)
            out += ',';
        // A field counts as alone only in a record of exactly one field; in wider records an empty
        // field sits between commas and needs no quotes.
        AppendField(out, fields[k], fields.size() == 1);
    }
    out += "\r\n";
}

} // namespace

// Lengths are compared first, so ASSET matches no ASSET_REF column; when names repeat, the first
// matching column wins.
int CsvTable::ColumnOf(std::string_view name) const
{
    for (size_t k = 0; k < header.size(); ++k)
        if (header[k].size() == name.size() && strncasecmp(header[k].data(), name.data(), name.size()) == 0)
            return static_cast<int>(k);
    return -1;
}

bool IsUtf8(std::string_view text)
{
    for (size_t i = 0; i < text.size();) {
        const size_t n = Utf8Length(text, i);
        if (n == 0)
            return false;
        i += n;
    }
    return true;
}

bool ParseCsv(std::string_view text, const std::string& fileName, CsvTable& table, std::string& error)
{
    // The table is cleared first, so after a failure it holds only the header and the rows read
    // before the fault.
    table = {};
    // The mark is recognised only at the very start; the UTF-8 check and the line counts then run
    // on the text that follows it.
    if (text.starts_with(kByteOrderMark)) {
        table.byteOrderMark = true;
        text.remove_prefix(kByteOrderMark.size());
    }
    return CsvReader(text, fileName).Read(table, error);
}

std::string FormatCsv(const CsvTable& table)
{
    std::string out;
    if (table.byteOrderMark)
        out += kByteOrderMark;
    AppendRecord(out, table.header);
    for (const auto& row : table.rows)
        AppendRecord(out, row);
    return out;
}
