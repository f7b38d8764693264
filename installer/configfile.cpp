#include "configfile.h"

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <sstream>

CConfigFile::CConfigFile(std::string path) : path_(std::move(path)) {}

bool CConfigFile::Load()
{
    sections_.clear();
    fileComments_.clear();
    currentSection_.clear();
    std::ifstream file(path_, std::ios::binary);
    if (!file)
        return false;
    for (std::string line; std::getline(file, line);) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (!ReadLine(line))
            return false;
    }
    return !sections_.empty();
}

bool CConfigFile::ReadLine(const std::string& line)
{
    if (line.empty())
        return true;
    const auto first = static_cast<unsigned char>(line.front());
    if (first < 0x20 || first > 0x7E) {
        std::printf("Failing on char %d\n", static_cast<int>(static_cast<int8_t>(first)));
        std::fflush(stdout);
        return false;
    }
    const size_t mark = line.find_first_of(";#[=");
    if (mark == std::string::npos)
        return true;
    if (line[mark] == '[')
        ReadHeader(line, mark);
    else if (line[mark] == '=')
        Store(currentSection_, line.substr(0, mark), line.substr(mark + 1), true);
    else
        ReadComment(line.substr(mark + 1));
    return true;
}

void CConfigFile::ReadHeader(const std::string& line, size_t bracket)
{
    const size_t close = line.rfind(']');
    if (close == std::string::npos || close < bracket)
        return;
    currentSection_ = line.substr(bracket + 1, close - bracket - 1);
    AddSection(currentSection_);
}

void CConfigFile::ReadComment(const std::string& text)
{
    if (sections_.empty())
        fileComments_.push_back(text);
    else
        sections_[static_cast<size_t>(FindSection(currentSection_))].comments.push_back(text);
}

std::string CConfigFile::Fold(const std::string& name) const
{
    std::string folded = name;
    if (foldCase_)
        for (char& c : folded)
            if (c >= 'A' && c <= 'Z')
                c = static_cast<char>(c - 'A' + 'a');
    return folded;
}

int CConfigFile::FindSection(const std::string& name) const
{
    const std::string folded = Fold(name);
    for (size_t i = 0; i < sections_.size(); ++i)
        if (Fold(sections_[i].name) == folded)
            return static_cast<int>(i);
    return -1;
}

int CConfigFile::FindEntry(int section, const std::string& key) const
{
    if (section < 0 || static_cast<size_t>(section) >= sections_.size())
        return -1;
    const auto& entries = sections_[static_cast<size_t>(section)].entries;
    const std::string folded = Fold(key);
    for (size_t i = 0; i < entries.size(); ++i)
        if (Fold(entries[i].key) == folded)
            return static_cast<int>(i);
    return -1;
}

std::string CConfigFile::Lookup(const std::string& section, const std::string& key,
                                const std::string& defaultValue) const
{
    const int s = FindSection(section);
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
    if (e >= 0) {
        entries[static_cast<size_t>(e)].value = value;
        return true;
    }
    if (!create)
        return false;
    entries.push_back({key, value});
    return true;
}

int CConfigFile::AddSection(const std::string& name)
{
    sections_.push_back({name, {}, {}});
    return static_cast<int>(sections_.size()) - 1;
}

std::string ReadConfigValue(const std::string& path, const std::string& section, const std::string& key,
                            const std::string& defaultValue)
{
    CConfigFile file(path);
    file.Load();
    const std::string value = file.Lookup(section, key, defaultValue);
    return value.empty() ? defaultValue : value;
}
