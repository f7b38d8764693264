#include "regfile.h"

#include "textcodec.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <deque>
#include <fstream>
#include <optional>
#include <sstream>
#include <string_view>

namespace {

const std::string kVersion5Header = "Windows Registry Editor Version 5.00";
const std::string kVersion4Header = "REGEDIT4";
constexpr const char* kHexDigits = "0123456789abcdefABCDEF";
// Windows refuses keys nested deeper than this below a predefined key.
constexpr long kDeepestKey = 512;

std::string_view TrimRight(std::string_view text)
{
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back())))
        text.remove_suffix(1);
    return text;
}

std::string_view TrimLeft(std::string_view text)
{
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front())))
        text.remove_prefix(1);
    return text;
}

void TrimRightInPlace(std::string& text) { text.resize(TrimRight(text).size()); }

std::vector<std::string_view> SplitKeyPath(std::string_view path)
{
    std::vector<std::string_view> parts;
    for (size_t start = 0; start < path.size();) {
        const size_t end = std::min(path.find('\\', start), path.size());
        parts.push_back(path.substr(start, end - start));
        start = end + 1;
    }
    return parts;
}

// Folds `name` into `folded`, whose room is kept from one name to the next.
void FoldInto(std::string_view name, std::string& folded)
{
    folded.assign(name);
    for (char& c : folded)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
}

bool EqualFolded(std::string_view name, std::string_view folded)
{
    return std::equal(name.begin(), name.end(), folded.begin(), folded.end(),
                      [](char a, char b) { return (a >= 'A' && a <= 'Z' ? a - 'A' + 'a' : a) == b; });
}

// The file's text as UTF-8, whether it was written as UTF-16 (then hex(2) and hex(7) data are
// UTF-16 too), and whether that UTF-16 is cut: an odd number of bytes, or the first half of a
// surrogate pair at the end.
struct DecodedFile {
    std::string text;
    bool utf16 = false;
    bool cut = false;
};

bool EndsInCutUtf16(std::string_view bytes)
{
    if (bytes.size() % 2 != 0)
        return true;
    if (bytes.size() < 2)
        return false;
    const auto last = static_cast<uint8_t>(bytes[bytes.size() - 2]) | (static_cast<uint8_t>(bytes.back()) << 8);
    return last >= 0xD800 && last < 0xDC00;
}

DecodedFile Decode(const std::string& bytes)
{
    if (bytes.size() >= 2 && bytes[0] == '\xFF' && bytes[1] == '\xFE') {
        const std::string_view units = std::string_view(bytes).substr(2);
        return {Utf16LeToUtf8(units), true, EndsInCutUtf16(units)};
    }
    // A byte-order mark does not make bytes UTF-8 that are not: read alike with and without it.
    const bool marked = bytes.starts_with("\xEF\xBB\xBF");
    return {AnsiLinesToUtf8(std::string_view(bytes).substr(marked ? 3 : 0)), false, false};
}

bool IsValueLine(std::string_view line) { return !line.empty() && (line.front() == '"' || line.front() == '@'); }

// Whether a quoted text is still open after `piece` of a value line, given whether it was open
// before it. Inside quotes a backslash escapes the next character.
bool QuoteOpenAfter(std::string_view piece, bool open)
{
    for (size_t i = 0; i < piece.size(); ++i) {
        if (!open)
            open = piece[i] == '"';
        else if (piece[i] == '\\')
            ++i;
        else if (piece[i] == '"')
            open = false;
    }
    return open;
}

// A double-quoted text starting at `pos`, with \\ and \" escapes and \r and \n for line breaks,
// appended to `text`; `pos` ends past the quote.
bool QuotedText(std::string_view line, size_t& pos, std::string& text)
{
    if (pos >= line.size() || line[pos] != '"')
        return false;
    for (++pos; pos < line.size(); ++pos) {
        // The plain run up to the next quote or escape goes in at once.
        size_t special = pos;
        while (special < line.size() && line[special] != '"' && line[special] != '\\')
            ++special;
        text.append(line.substr(pos, special - pos));
        pos = special;
        if (pos == line.size())
            break;
        if (line[pos] == '"') {
            ++pos;
            return true;
        }
        if (pos + 1 < line.size())
            ++pos;
        text += line[pos] == 'r' ? '\r' : line[pos] == 'n' ? '\n' : line[pos];
    }
    return false;
}

// Reads the lines of one export into a tree, following its key headers.
class ExportReader {
public:
    ExportReader(RegistryTree& tree, bool utf16) : tree_(tree), utf16_(utf16) {}

    // Reads one logical line. Returns false when it passed over something the file's reader
    // should hear of (Problem() says what); lines it merely cannot read pass over silently.
    bool Line(std::string_view line)
    {
        if (line.empty() || line.front() == ';')
            return true;
        if (line.front() == '[')
            return KeyHeader(line);
        if (current_ && (line.front() == '"' || line.front() == '@'))
            ValueLine(line);
        return true;
    }

    const std::string& Problem() const { return problem_; }

private:
    bool KeyHeader(std::string_view line)
    {
        current_ = nullptr;
        if (line.back() != ']')
            return true;
        std::string_view path = line.substr(1, line.size() - 2);
        const bool deletion = !path.empty() && path.front() == '-';
        if (deletion)
            path.remove_prefix(1);
        if (std::count(path.begin(), path.end(), '\\') > kDeepestKey) {
            problem_ = "the key is nested more than " + std::to_string(kDeepestKey) +
                       " levels deep; it and its values are passed over.";
            return false;
        }
        // An export lists the subkeys of one key one after another: their parent is found once.
        const size_t lastSlash = path.rfind('\\');
        const bool hasParent = !deletion && lastSlash != std::string_view::npos && lastSlash + 1 < path.size();
        if (hasParent && lastParent_ && path.substr(0, lastSlash) == lastParentPath_) {
            current_ = MakeChild(*lastParent_, path.substr(lastSlash + 1));
            return true;
        }
        lastParent_ = nullptr; // a deletion may take the remembered key away
        auto parts = SplitKeyPath(path);
        RegistryNode* root = RootNamed(parts.empty() ? "" : parts.front());
        if (!root)
            return true;
        parts.erase(parts.begin());
        if (deletion) {
            DeleteKey(*root, parts);
            return true;
        }
        if (!hasParent) {
            current_ = MakeKey(*root, parts);
            return true;
        }
        const std::string_view name = parts.back();
        parts.pop_back();
        lastParent_ = MakeKey(*root, parts);
        lastParentPath_ = path.substr(0, lastSlash);
        current_ = lastParent_ ? MakeChild(*lastParent_, name) : nullptr;
        return true;
    }

    RegistryNode* RootNamed(std::string_view name)
    {
        if (EqualFolded(name, "hkey_local_machine") || EqualFolded(name, "hklm"))
            return &tree_.localMachine;
        if (EqualFolded(name, "hkey_users") || EqualFolded(name, "hku"))
            return &tree_.users;
        return nullptr;
    }

    RegistryNode* MakeKey(RegistryNode& root, const std::vector<std::string_view>& parts)
    {
        RegistryNode* node = &root;
        for (const auto part : parts)
            if (!(node = MakeChild(*node, part)))
                return nullptr;
        return node;
    }

    // The child of that name, made when missing; nullptr for an empty name.
    RegistryNode* MakeChild(RegistryNode& node, std::string_view name)
    {
        if (name.empty())
            return nullptr;
        FoldInto(name, folded_);
        const auto found = node.children.find(folded_);
        if (found != node.children.end())
            return found->second.get();
        auto child = std::make_unique<RegistryNode>();
        child->name = name;
        return node.children.emplace(folded_, std::move(child)).first->second.get();
    }

    void DeleteKey(RegistryNode& root, const std::vector<std::string_view>& parts)
    {
        RegistryNode* node = &root;
        for (size_t i = 0; node && i + 1 < parts.size(); ++i) {
            FoldInto(parts[i], folded_);
            auto found = node->children.find(folded_);
            node = found == node->children.end() ? nullptr : found->second.get();
        }
        if (node && !parts.empty()) {
            FoldInto(parts.back(), folded_);
            node->children.erase(folded_);
        }
    }

    void ValueLine(std::string_view line)
    {
        size_t pos = 0;
        name_.clear();
        if (line.front() == '@')
            pos = 1;
        else if (!QuotedText(line, pos, name_))
            return;
        if (pos >= line.size() || line[pos] != '=')
            return;
        const std::string_view data = TrimRight(line.substr(pos + 1));
        if (data.empty())
            return;
        FoldInto(name_, folded_);
        if (data == "-") {
            current_->values.erase(folded_);
            return;
        }
        if (auto value = ValueData(data)) {
            value->name = name_;
            current_->values[folded_] = std::move(*value);
        }
    }

    std::optional<RegistryValue> ValueData(std::string_view data)
    {
        RegistryValue value;
        if (data.front() == '"') {
            size_t pos = 0;
            text_.clear();
            if (!QuotedText(data, pos, text_) || pos != data.size())
                return std::nullopt;
            value.type = RegType::kString;
            value.data.reserve(text_.size() + 1);
            value.data.assign(text_.begin(), text_.end());
            value.data.push_back(0);
            return value;
        }
        if (data.starts_with("dword:"))
            return DwordData(data.substr(6));
        return HexData(data);
    }

    static std::optional<uint32_t> HexNumber(std::string_view digits)
    {
        if (digits.empty() || digits.size() > 8 || digits.find_first_not_of(kHexDigits) != std::string_view::npos)
            return std::nullopt;
        uint32_t number = 0;
        std::from_chars(digits.data(), digits.data() + digits.size(), number, 16);
        return number;
    }

    static std::optional<RegistryValue> DwordData(std::string_view digits)
    {
        const auto number = HexNumber(digits);
        if (!number)
            return std::nullopt;
        RegistryValue value;
        value.type = RegType::kDword;
        for (int shift = 0; shift < 32; shift += 8)
            value.data.push_back(static_cast<uint8_t>(*number >> shift));
        return value;
    }

    // "hex:01,02" (binary) or "hex(N):..." with N the type in hexadecimal.
    std::optional<RegistryValue> HexData(std::string_view data) const
    {
        RegistryValue value;
        value.type = RegType::kBinary;
        size_t colon = data.find(':');
        if (colon == std::string_view::npos || !data.starts_with("hex"))
            return std::nullopt;
        const std::string_view kind = data.substr(3, colon - 3);
        if (!kind.empty()) {
            const auto number = kind.size() >= 3 && kind.front() == '(' && kind.back() == ')'
                                    ? HexNumber(kind.substr(1, kind.size() - 2))
                                    : std::nullopt;
            if (!number)
                return std::nullopt;
            value.type = *number;
        }
        std::string bytes;
        std::istringstream list{std::string(data.substr(colon + 1))};
        for (std::string item; std::getline(list, item, ',');) {
            const std::string_view digits = TrimRight(TrimLeft(item));
            if (digits.empty())
                continue;
            if (digits.size() > 2 || digits.find_first_not_of(kHexDigits) != std::string_view::npos)
                return std::nullopt;
            bytes += static_cast<char>(*HexNumber(digits));
        }
        const bool text = value.type == RegType::kString || value.type == RegType::kExpandString ||
                          value.type == RegType::kMultiString;
        if (text)
            bytes = utf16_ ? Utf16LeToUtf8(bytes) : AnsiToUtf8(bytes);
        value.data.assign(bytes.begin(), bytes.end());
        return value;
    }

    RegistryTree& tree_;
    bool utf16_;
    RegistryNode* current_ = nullptr;
    RegistryNode* lastParent_ = nullptr; // the parent of the key read last, and its path
    std::string lastParentPath_;
    std::string problem_;
    // Room kept from one line to the next: a name folded, a value's name and its text.
    std::string folded_, name_, text_;
};

// A logical line and the number of the file's line it starts on.
struct Line {
    std::string_view text;
    size_t number;
};

// The file's logical lines: hex lists continue over lines that end in a backslash, and a quoted
// text of a value over the line breaks inside it, which it keeps. `cut` is set when the file ends
// inside either. Most lines stand alone and are seen in `text` where they are; a line joined from
// several is kept in `joined`.
std::vector<Line> LogicalLines(std::string_view text, std::deque<std::string>& joined, bool& cut)
{
    std::vector<Line> lines;
    std::string pending;
    bool inQuotes = false, continues = false;
    size_t number = 0, first = 1;
    const auto endsList = [](std::string_view line) {
        return !line.empty() && line.back() == '\\' && line.find("=hex") != std::string_view::npos;
    };
    for (size_t start = 0; start < text.size();) {
        const size_t end = std::min(text.find('\n', start), text.size());
        const std::string_view physical = text.substr(start, end - start);
        start = end + 1;
        ++number;
        if (!inQuotes && !continues) {
            first = number;
            inQuotes = IsValueLine(physical) && QuoteOpenAfter(physical, false);
            const std::string_view whole = TrimRight(physical);
            continues = !inQuotes && endsList(whole);
            if (!inQuotes && !continues)
                lines.push_back({whole, first});
            else
                pending.assign(inQuotes ? physical : whole.substr(0, whole.size() - 1));
            continue;
        }
        if (inQuotes) {
            pending += '\n';
            pending += physical;
            inQuotes = QuoteOpenAfter(physical, true);
        } else {
            pending += TrimLeft(physical);
        }
        if (inQuotes)
            continue;
        TrimRightInPlace(pending);
        continues = endsList(pending);
        if (continues) {
            pending.pop_back();
            continue;
        }
        lines.push_back({joined.emplace_back(std::move(pending)), first});
        pending.clear();
    }
    cut = inQuotes || continues;
    if (!pending.empty())
        lines.push_back({joined.emplace_back(std::move(pending)), first});
    return lines;
}

// Whether the file's last line ends whole: a key header closed by its bracket, or a value whose
// data reads to its end as `reg export` writes it (a dword of eight digits, hex bytes of two).
// A file cut in its last line ends otherwise; lines of other kinds are passed over anyway.
bool LastLineWhole(std::string_view line)
{
    if (line.empty())
        return true;
    if (line.front() == '[')
        return line.back() == ']';
    if (!IsValueLine(line))
        return true;
    size_t pos = line.front() == '@' ? 1 : 0;
    std::string name;
    if (line.front() == '"' && !QuotedText(line, pos, name))
        return false;
    if (pos >= line.size() || line[pos] != '=')
        return false;
    const std::string_view data = line.substr(pos + 1);
    if (data == "-" || (data.size() >= 2 && data.front() == '"' && data.back() == '"'))
        return true;
    if (data.starts_with("dword:"))
        return data.size() == 6 + 8;
    const size_t colon = data.find(':');
    if (!data.starts_with("hex") || colon == std::string_view::npos)
        return false;
    const size_t lastItem = data.find_last_of(", ");
    const size_t digits = data.size() - (lastItem == std::string_view::npos || lastItem < colon ? colon : lastItem) - 1;
    return digits == 0 ? data.size() == colon + 1 : digits == 2;
}

} // namespace

RegistryNode::~RegistryNode()
{
    // The members' own destructors would free a deep tree by recursion, one level a call.
    std::vector<std::unique_ptr<RegistryNode>> pending;
    const auto takeChildren = [&pending](RegistryNode& node) {
        for (auto& entry : node.children)
            pending.push_back(std::move(entry.second));
        node.children.clear();
    };
    takeChildren(*this);
    while (!pending.empty()) {
        std::unique_ptr<RegistryNode> node = std::move(pending.back());
        pending.pop_back();
        takeChildren(*node);
    }
}

const RegistryNode* RegistryNode::Child(const std::string& childName) const
{
    // A reader asks for every key of an export by name: its folded name is made in room kept.
    thread_local std::string folded;
    FoldInto(childName, folded);
    const auto found = children.find(folded);
    return found == children.end() ? nullptr : found->second.get();
}

std::string FoldRegistryName(const std::string& name)
{
    std::string folded = name;
    for (char& c : folded)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return folded;
}

ExportRead ParseRegistryExport(const std::string& fileBytes, RegistryTree& tree, const std::string& fileName,
                               std::vector<std::string>* problems)
{
    const DecodedFile file = Decode(fileBytes);
    bool cut = false;
    std::deque<std::string> joined;
    const auto lines = LogicalLines(file.text, joined, cut);
    if (lines.empty() || (lines.front().text != kVersion5Header && lines.front().text != kVersion4Header))
        return ExportRead::Unreadable;
    if (file.cut || cut || !LastLineWhole(lines.back().text))
        return ExportRead::Incomplete;
    const bool utf16Data = file.utf16 || lines.front().text == kVersion5Header;
    ExportReader reader(tree, utf16Data);
    for (size_t i = 1; i < lines.size(); ++i)
        if (!reader.Line(lines[i].text) && problems)
            problems->push_back(fileName + ", line " + std::to_string(lines[i].number) + ": " + reader.Problem());
    return ExportRead::Whole;
}

ExportRead ReadRegistryExport(const std::string& path, RegistryTree& tree, std::vector<std::string>* problems)
{
    std::ifstream file(path, std::ios::binary | std::ios::ate);
    if (!file)
        return ExportRead::Unreadable;
    std::string bytes(static_cast<size_t>(file.tellg()), '\0');
    file.seekg(0);
    if (!file.read(bytes.data(), static_cast<std::streamsize>(bytes.size())))
        return ExportRead::Unreadable;
    return ParseRegistryExport(bytes, tree, path, problems);
}

namespace {

std::string Quoted(const std::string& text)
{
    std::string quoted = "\"";
    for (const char c : text) {
        if (c == '\\' || c == '"')
            quoted += '\\';
        quoted += c;
    }
    return quoted + "\"";
}

} // namespace

std::string MakeRegistryExport(const std::vector<ExportedKey>& keys)
{
    std::string text = kVersion5Header + "\r\n\r\n";
    for (const ExportedKey& key : keys) {
        text += "[" + key.path + "]\r\n";
        for (const auto& [name, value] : key.texts)
            text += (name.empty() ? "@" : Quoted(name)) + "=" + Quoted(value) + "\r\n";
        text += "\r\n";
    }
    return "\xFF\xFE" + Utf8ToUtf16Le(text);
}
