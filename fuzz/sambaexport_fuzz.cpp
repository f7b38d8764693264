// Registry exports as Samba's `net rpc registry export` writes them for the live audit: a version
// 5 header in a byte file, "[HKLM\..." key paths, names and texts in raw bytes (only backslashes
// and quotes escaped in texts) and the ";coding: UTF-8" trailer. The uninstall entries are made
// from the input. The tree read keeps every promise of registrycheck.h (every text UTF-8, among
// them); when the whole file is UTF-8, every entry must be found under its name with its display
// name byte for byte (a later entry of the same name, letters compared without regard to case,
// replacing an earlier one).
//
// No comparison is made when an entry has a name holding a backslash (a path of keys), a line
// break or a NUL byte, an empty name, or a text holding a line break or a NUL byte: Samba writes
// them as they are, and no line-by-line reader can take them back.

#include "fuzzsupport.h"
#include "regfile.h"
#include "registrycheck.h"

#include <cstdint>
#include <fuzzer/FuzzedDataProvider.h>
#include <map>
#include <string>

namespace {

constexpr char kUninstall[] = "HKLM\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall";

std::string Escaped(const std::string& text)
{
    std::string escaped;
    for (const char c : text) {
        if (c == '\\' || c == '"')
            escaped += '\\';
        escaped += c;
    }
    return escaped;
}

bool Comparable(const std::string& name, const std::string& text)
{
    return !name.empty() && name.find_first_of(std::string("\\\r\n\0", 4)) == std::string::npos &&
           text.find_first_of(std::string("\r\n\0", 3)) == std::string::npos;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzedDataProvider in(data, size);
    std::string file = "Windows Registry Editor Version 5.00\n\n[" + std::string(kUninstall) + "]\n\n";
    std::map<std::string, std::string> expected; // by folded name: the display name
    bool comparable = true;
    while (in.remaining_bytes() > 0) {
        const std::string name = in.ConsumeRandomLengthString(40);
        const std::string text = in.ConsumeRandomLengthString(80);
        file += "[" + std::string(kUninstall) + "\\" + name + "]\n\"DisplayName\"=\"" + Escaped(text) + "\"\n\n";
        comparable = comparable && Comparable(name, text);
        expected[FoldRegistryName(name)] = text;
    }
    file += ";Local Variables:\n;coding: UTF-8\n;End:\n";

    RegistryTree tree;
    if (!ParseRegistryExport(file, tree, "fuzz.reg"))
        Finding("an export as Samba writes it is not read", Shown(file));
    CheckRegistryTree(tree.localMachine);
    if (!comparable || !IsStrictUtf8(file))
        return 0;
    const RegistryNode* uninstall = &tree.localMachine;
    for (const char* part : {"Software", "Microsoft", "Windows", "CurrentVersion", "Uninstall"})
        uninstall = uninstall ? uninstall->Child(part) : nullptr;
    if (!uninstall)
        Finding("the uninstall key is not read", Shown(file));
    for (const auto& [folded, text] : expected) {
        const auto entry = uninstall->children.find(folded);
        if (entry == uninstall->children.end())
            Finding("an entry is not read", Shown(folded) + "\nin " + Shown(file));
        const auto value = entry->second->values.find("displayname");
        const std::string wanted = text + '\0';
        if (value == entry->second->values.end() ||
            std::string(value->second.data.begin(), value->second.data.end()) != wanted)
            Finding("a display name reads back otherwise", Shown(text) + "\nin " + Shown(file));
    }
    return 0;
}
