#pragma once
// CConfigFile: the installer's configuration file, read exactly as the disc's files are written.
//
// The file's encoding and line ends are read first (configtext.h): UTF-8 with or without a
// byte-order mark, UTF-16 with one, Windows-1252 otherwise; lines end at LF, CR LF or CR.
// Grammar, line by line (in UTF-8):
//  - an empty line is skipped;
//  - a line whose first byte is not printable ASCII (0x20-0x7E: so also a tab, a zero byte or any
//    byte of 0x80 and above) stops the reading: "Failing on char %d\n" goes to standard output
//    with that byte as a signed 8-bit number, and Load returns false; so does a line longer than
//    kMaxConfigLineBytes ("Failing on a line longer than %zu bytes\n");
//  - otherwise the first of the characters ";#[=" in the line decides its kind, wherever it stands:
//    "[" a section header (the name is the text up to the line's last "]"; without a "]" after
//    the "[" the line is skipped), "=" an entry of the current section (key before, value after;
//    the current section is "" before the first header), ";" or "#" a comment;
//  - a line holding none of them is skipped.
// Nothing is trimmed. Section and key names match after folding A-Z to lower case; a repeated
// header adds a section of the same name, but lookups and stores always reach the first one,
// so the entries under a repeated header merge into it, and a repeated key keeps its last value.
//
// Lookups go through an index of folded names, so reading a file and each lookup take time in
// proportion to the text, however many sections and keys it holds.

#include "configtext.h"

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace quorrel {

class CConfigFile {
public:
    struct Entry {
        std::string key;
        std::string value;
    };
    struct Section {
        std::string name;
        std::vector<Entry> entries;
        std::vector<std::string> comments;
    };

    explicit CConfigFile(std::string path);

    // Reads and parses the file (see above), replacing what the object held. Returns true when at
    // least one section was read; false when the file cannot be opened, holds no section, or a
    // line stopped the reading (the sections read before that line stay).
    bool Load();
    // The same for text already in memory: `text` stands for the file's bytes.
    bool LoadText(std::string_view text);
    // Why the last Load or LoadText did not read the whole file, in words ("" when it did): the
    // file cannot be opened, or the reading stopped at a line.
    const std::string& Problem() const { return problem_; }

    // The index of the first section whose folded name equals the folded `name`, or -1.
    int FindSection(const std::string& name) const;
    // The index of the first entry of section `section` whose folded key equals the folded `key`,
    // or -1 (also for a section index out of range).
    int FindEntry(int section, const std::string& key) const;
    // The value of the entry, or `defaultValue` when the section or the key is not found.
    std::string Lookup(const std::string& section, const std::string& key, const std::string& defaultValue) const;
    // Sets the value of an existing entry. When the section or entry is missing, appends it if
    // `create` is set and returns true, or returns false if it is clear.
    bool Store(const std::string& section, const std::string& key, const std::string& value, bool create);
    // Appends an empty section, even when one of that name exists. Returns its index.
    int AddSection(const std::string& name);

    const std::vector<Section>& Sections() const { return sections_; }
    const std::vector<std::string>& FileComments() const { return fileComments_; }

private:
    using NameIndex = std::unordered_map<std::string, int>; // folded name -> first index

    void Clear();
    bool TakeLine(const ConfigTextReader::Line& line);
    bool ReadLine(std::string_view line);
    bool StopAt(const std::string& diagnostic, const std::string& why);
    void ReadHeader(std::string_view line, size_t bracket);
    void ReadComment(std::string_view text);
    std::string Fold(std::string_view name) const;

    std::string path_;
    bool foldCase_ = true; // always on in this program
    std::vector<Section> sections_;
    NameIndex sectionIndex_;
    std::vector<NameIndex> entryIndexes_; // one a section, beside sections_
    std::vector<std::string> fileComments_;
    std::string currentSection_;
    int lineNumber_ = 0;
    std::string problem_;
};

// The value of `key` in `section` of a loaded file. A value that is empty counts as missing:
// `defaultValue` is returned for it as for a missing section or key.
std::string ConfigValue(const CConfigFile& file, const std::string& section, const std::string& key,
                        const std::string& defaultValue);

// One value of the configuration file at `path`: a fresh CConfigFile is loaded (whatever Load
// returns) and read with ConfigValue, so a missing file gives `defaultValue` too.
std::string ReadConfigValue(const std::string& path, const std::string& section, const std::string& key,
                            const std::string& defaultValue);

} // namespace quorrel
