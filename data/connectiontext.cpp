/*
 * Splits connection text into lower-cased keys and their values, and builds such text for a
 * database file. Parsing walks from each '=' to the next ';', so a later duplicate key overwrites
 * an earlier one. Text after the last ';' that has no '=' is ignored.
 */
#include "connectiontext.h"

#include <cctype>

namespace {

std::string Trim(const std::string& s)
{
    size_t b = 0, e = s.size();
    while (b < e && std::isspace(static_cast<unsigned char>(s[b])))
        ++b;
    while (e > b && std::isspace(static_cast<unsigned char>(s[e - 1])))
        --e;
    return s.substr(b, e - b);
}

std::string Lower(std::string s)
{
    for (char& c : s)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

} // namespace

std::map<std::string, std::string> ParseConnectionText(const std::string& text)
{
    std::map<std::string, std::string> pairs;
    size_t i = 0;
    while (i < text.size()) {
        const size_t eq = text.find('=', i);
        if (eq == std::string::npos)
            break;
        const std::string key = Lower(Trim(text.substr(i, eq - i)));
        size_t j = eq + 1;
        while (j < text.size() && (text[j] == ' ' || text[j] == '\t'))
            ++j;
        std::string value;
        // A quoted value runs to its closing quote, and a doubled quote stands for one, so 'a''b'
        // gives a'b. Anything after the closing quote up to the next ';' is dropped. An unclosed
        // quote takes the rest of the text.
        if (j < text.size() && (text[j] == '"' || text[j] == '\'')) {
            const char quote = text[j++];
            for (; j < text.size(); ++j) {
                if (text[j] == quote) {
                    if (j + 1 < text.size() && text[j + 1] == quote) {
                        value += quote;
                        ++j;
                        continue;
                    }
                    ++j;
                    break;
                }
                value += text[j];
            }
            const size_t semi = text.find(';', j);
            i = semi == std::string::npos ? text.size() : semi + 1;
        } else {
            const size_t semi = text.find(';', j);
            value = Trim(text.substr(j, semi == std::string::npos ? std::string::npos : semi - j));
            i = semi == std::string::npos ? text.size() : semi + 1;
        }
        // A pair with an empty key such as "=x" is skipped, though its value is still consumed.
        if (!key.empty())
            pairs[key] = value;
    }
    return pairs;
}

std::string ConnectionTextFor(const std::string& databaseFile)
{
    std::string source = databaseFile;
    // Quoting is needed when the name holds ';' or a quote, which would end or open a value, or
    // has surrounding blanks, which Trim would lose.
    const bool needsQuotes = source.find_first_of(";\"'") != std::string::npos || source != Trim(source);
    if (needsQuotes) {
        std::string quoted = "\"";
        for (char c : source) {
            quoted += c;
            if (c == '"')
                quoted += '"';
        }
        source = quoted + "\"";
    }
    return "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=" + source;
}
