#pragma once
// Registry trees read from export files ("Windows Registry Editor Version 5.00" in UTF-16LE,
// the same header in a byte file, or "REGEDIT4"), as `reg export` and regedit write them.
//
// Key and value names match without regard to the case of ASCII letters, as on Windows; keys
// are kept in that order, which is the order in which Windows enumerates them. Texts are held
// as UTF-8: UTF-16 texts are converted, and a line of a byte file that is not UTF-8 is read as
// Windows-1252 (the other lines stay UTF-8).
// String values (REG_SZ, REG_EXPAND_SZ, REG_MULTI_SZ) hold their text with its terminating zero
// byte(s), as the ANSI registry functions return them.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace RegType {
constexpr uint32_t kNone = 0;
constexpr uint32_t kString = 1;
constexpr uint32_t kExpandString = 2;
constexpr uint32_t kBinary = 3;
constexpr uint32_t kDword = 4;
constexpr uint32_t kMultiString = 7;
constexpr uint32_t kQword = 11;
} // namespace RegType

struct RegistryValue {
    std::string name; // as written; "" is the key's default value
    uint32_t type = RegType::kNone;
    std::vector<uint8_t> data;
};

struct RegistryNode {
    std::string name;                                              // as first written
    std::map<std::string, std::unique_ptr<RegistryNode>> children; // by folded name
    std::map<std::string, RegistryValue> values;                   // by folded name

    // Frees the subtree without recursion, however deep it is.
    ~RegistryNode();

    // The child of that name, or nullptr.
    const RegistryNode* Child(const std::string& childName) const;
};

// The predefined keys that an export file can fill.
enum class RegistryHive { LocalMachine, Users };

struct RegistryTree {
    RegistryNode localMachine{"HKEY_LOCAL_MACHINE", {}, {}};
    RegistryNode users{"HKEY_USERS", {}, {}};

    const RegistryNode& Root(RegistryHive hive) const { return hive == RegistryHive::Users ? users : localMachine; }
};

// Folds ASCII letters to lower case, the way key and value names are compared.
std::string FoldRegistryName(const std::string& name);

// How an export file was read.
enum class ExportRead {
    Whole,      // read to its end
    Incomplete, // it ends inside a key header or a value, or its UTF-16 is cut: a file still being
                // written (login scripts drop exports on shares) or cut short; nothing of it is used
    Unreadable, // no export at all: empty, without an export header, or not readable as a file
};

// Adds what one export file holds to `tree`: its keys and values, later files overriding
// earlier ones, and its deletions ("[-KEY]", "name"=-) applied. Keys of other predefined keys
// (HKEY_CURRENT_USER ...) and lines that cannot be read are passed over.
// A quoted text goes on over line breaks inside it, which it keeps (Samba writes them raw), and
// the escapes \r and \n stand for the line breaks they name (Wine writes them so).
// A key nested deeper than Windows allows (512 levels) is passed over with its values, and a
// message naming `fileName` and the line is added to `problems` (when given).
// Returns Whole; or Incomplete or Unreadable, leaving `tree` untouched.
ExportRead ParseRegistryExport(const std::string& fileBytes, RegistryTree& tree, const std::string& fileName = "",
                               std::vector<std::string>* problems = nullptr);

// Reads the file and parses it as above (Unreadable when the file cannot be read).
ExportRead ReadRegistryExport(const std::string& path, RegistryTree& tree,
                              std::vector<std::string>* problems = nullptr);

// One key of an export file with its string values, in the order they are written.
struct ExportedKey {
    std::string path; // from the predefined key, such as HKEY_LOCAL_MACHINE\SOFTWARE\Marlowby
    std::vector<std::pair<std::string, std::string>> texts; // value name ("" for the default), text
};

// The bytes of an export file as `reg export` writes them: the version 5 header, UTF-16LE with a
// byte-order mark, CR LF line ends, backslashes and double quotes in names and texts escaped.
std::string MakeRegistryExport(const std::vector<ExportedKey>& keys);
