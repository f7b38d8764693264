/*
 * Parses configuration text into sections kept in file order, each with its entries and comments,
 * beside hash indexes of folded names. Load and LoadText both start with Clear and feed a
 * ConfigTextReader whose taker is TakeLine, which counts the line and passes it to ReadLine;
 * ReadLine dispatches to ReadHeader, Store or ReadComment. A false answer from the taker stops the
 * reader, and StopAt records the line number and the reason in problem_.
 */
#include "configfile.h"

#include "asciicase.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>
#include <vector>

namespace quorrel {

CConfigFile::CConfigFile(std::string path) : path_(std::move(path)) {}

bool CConfigFile::Load()
{
    Clear();
    const int file = open(path_.c_str(), O_RDONLY | O_CLOEXEC);
    if (file < 0) {
        problem_ = "Cannot read " + path_ + ": " + std::strerror(errno);
        return false;
    }
    ConfigTextReader reader([this](const ConfigTextReader::Line& line) { return TakeLine(line); });
    std::vector<char> piece(64 * 1024);
    bool going = true;
    // The loop ends at end of file, on a read error or once the reader has stopped; an interrupted
    // read is retried.
    for (ssize_t size; going && (size = read(file, piece.data(), piece.size())) != 0;) {
        if (size < 0 && errno == EINTR)
            continue;
        if (size < 0) {
            problem_ = "Cannot read " + path_ + ": " + std::strerror(errno);
            break;
        }
        going = reader.Feed(std::string_view(piece.data(), static_cast<size_t>(size)));
    }
    close(file);
    // Short-circuiting skips Finish when a line already stopped the reading; after a read error
    // Finish still runs, but the recorded problem makes the result false.
    return going && reader.Finish() && problem_.empty() && !sections_.empty();
}

bool CConfigFile::LoadText(std::string_view text)
{
    Clear();
    ConfigTextReader reader([this](const ConfigTextReader::Line& line) { return TakeLine(line); });
    return reader.Feed(text) && reader.Finish() && !sections_.empty();
}

void CConfigFile::Clear()
{
    sections_.clear();
    sectionIndex_.clear();
    entryIndexes_.clear();
    fileComments_.clear();
    currentSection_.clear();
    lineNumber_ = 0;
    problem_.clear();
}

bool CConfigFile::TakeLine(const ConfigTextReader::Line& line)
{
    ++lineNumber_;
    // The reader also marks as cut a line whose first character stops the grammar; that case goes
    // on to ReadLine, which names the character.
    if (line.cut && !StopsReadingAtLineStart(static_cast<unsigned char>(line.text.front())))
        return StopAt("Failing on a line longer than " + std::to_string(kMaxConfigLineBytes) + " bytes\n",
                      "is longer than " + std::to_string(kMaxConfigLineBytes) + " bytes");
    return ReadLine(line.text);
}

// Stops the reading at the current line: the diagnostic on standard output, for the disc's
// author, and the problem in words, for the screen.
bool CConfigFile::StopAt(const std::string& diagnostic, const std::string& why)
{
    std::fputs(diagnostic.c_str(), stdout);
    std::fflush(stdout);
    problem_ = path_ + ": reading stopped at line " + std::to_string(lineNumber_) + ", which " + why;
    return false;
}

bool CConfigFile::ReadLine(std::string_view line)
{
    if (line.empty())
        return true;
    const auto first = static_cast<unsigned char>(line.front());
    if (StopsReadingAtLineStart(first)) {
        // A tab gives 9; a first byte of 0xC3 gives -61.
        const std::string number = std::to_string(static_cast<int>(static_cast<int8_t>(first)));
        return StopAt("Failing on char " + number + "\n", "starts with char " + number);
    }
    // Only the earliest of these counts: "a=b[c]" is entry a with value "b[c]", while "x[y]=1" is
    // a header of section y.
    const size_t mark = line.find_first_of(";#[=");
    if (mark == std::string_view::npos)
        return true;
    if (line[mark] == '[')
        ReadHeader(line, mark);
    else if (line[mark] == '=')
        Store(currentSection_, std::string(line.substr(0, mark)), std::string(line.substr(mark + 1)), true);
    else
        ReadComment(line.substr(mark + 1));
    return true;
}

void CConfigFile::ReadHeader(std::string_view line, size_t bracket)
{
    // The name ends at the line's last "]": "[a]b]" names section "a]b", while "]x[" has no "]"
    // after its "[" and is skipped.
    const size_t close = line.rfind(']');
    if (close == std::string_view::npos || close < bracket)
        return;
    currentSection_ = line.substr(bracket + 1, close - bracket - 1);
    AddSection(currentSection_);
}

void CConfigFile::ReadComment(std::string_view text)
{
    // Entries before any header create the section "", so once sections_ holds anything during a
    // load, the current section exists and FindSection finds it.
    if (sections_.empty())
        fileComments_.emplace_back(text);
    else
        sections_[static_cast<size_t>(FindSection(currentSection_))].comments.emplace_back(text);
}

std::string CConfigFile::Fold(std::string_view name) const { return foldCase_ ? LowerAscii(name) : std::string(name); }

int CConfigFile::FindSection(const std::string& name) const
{
    const auto found = sectionIndex_.find(Fold(name));
    return found == sectionIndex_.end() ? -1 : found->second;
}

int CConfigFile::FindEntry(int section, const std::string& key) const
{
    if (section < 0 || static_cast<size_t>(section) >= sections_.size())
        return -1;
    const NameIndex& entries = entryIndexes_[static_cast<size_t>(section)];
    const auto found = entries.find(Fold(key));
    return found == entries.end() ? -1 : found->second;
}

std::string CConfigFile::Lookup(const std::string& section, const std::string& key,
                                const std::string& defaultValue) const
{
    const int s = FindSection(section);
    // FindEntry answers -1 for section -1, so a missing section needs no check here.
    const int e = FindEntry(s, key);
    if (e < 0)
        return defaultValue;
    return sections_[static_cast<size_t>(s)].entries[static_cast<size_t>(e)].value;
}

bool CConfigFile::Store(const std::string& section, const std::string& key, const std::string& value, bool create)
{
    int s = FindSection(section);
    if (s < 0 && !create)
        return false;
    if (s < 0)
        s = AddSection(section);
    auto& entries = sections_[static_cast<size_t>(s)].entries;
    const int e = FindEntry(s, key);
    // Overwriting here is how a repeated key keeps its last value; the stored key keeps its first
    // spelling.
    if (e >= 0) {
        entries[static_cast<size_t>(e)].value = value;
        return true;
    }
    if (!create)
        return false;
    // Indexed before the push_back, so entries.size() is the new position: a section with three
    // entries gives the new one index 3.
    entryIndexes_[static_cast<size_t>(s)].emplace(Fold(key), static_cast<int>(entries.size()));
    entries.push_back({key, value});
    return true;
}

int CConfigFile::AddSection(const std::string& name)
{
    const int index = static_cast<int>(sections_.size());
    sections_.push_back({name, {}, {}});
    // entryIndexes_ grows in step with sections_, so both share the section index.
    entryIndexes_.emplace_back();
    sectionIndex_.emplace(Fold(name), index); // keeps the first section of a name
    return index;
}

std::string ConfigValue(const CConfigFile& file, const std::string& section, const std::string& key,
                        const std::string& defaultValue)
{
    const std::string value = file.Lookup(section, key, defaultValue);
    // So "key=" in the file also reads as the default.
    return value.empty() ? defaultValue : value;
}

std::string ReadConfigValue(const std::string& path, const std::string& section, const std::string& key,
                            const std::string& defaultValue)
{
    CConfigFile file(path);
    file.Load();
    return ConfigValue(file, section, key, defaultValue);
}

} // namespace quorrel
