/*
 * Builds the text of a `reg export` of the Uninstall key, with the parent key first and then one
 * subkey per entry. WriteUninstallExport saves that text as root/computer/uninstall.reg.
 * UseRegistryBesideRegister sets a "registry" folder next to a register file as the registry root
 * fallback.
 */
#include "uninstallexports.h"

#include "files.h"
#include "locations.h"
#include "regfile.h"
#include "registry.h"

#include <cstdlib>
#include <sys/stat.h>

namespace {

const char kUninstallPath[] = "HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall";

bool IsFolder(const std::string& path)
{
    struct stat info {};
    return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

} // namespace

std::string UninstallExport(const std::vector<UninstallEntry>& entries)
{
    std::vector<ExportedKey> keys{{kUninstallPath, {}}};
    for (const UninstallEntry& entry : entries) {
        ExportedKey key{std::string(kUninstallPath) + "\\" + entry.keyName, {}};
        if (!entry.displayName.empty())
            key.texts.emplace_back("DisplayName", entry.displayName);
        // Written for every entry, including those without a display name; key "{X}" gives
        // "MsiExec.exe /X{X}".
        key.texts.emplace_back("UninstallString", "MsiExec.exe /X" + entry.keyName);
        keys.push_back(std::move(key));
    }
    return MakeRegistryExport(keys);
}

bool WriteUninstallExport(const std::string& root, const std::string& computer,
                          const std::vector<UninstallEntry>& entries, std::string& error)
{
    const std::string folder = root + "/" + computer;
    const std::string path = folder + "/uninstall.reg";
    if (!MakeFolders(folder)) {
        error = "Cannot make the folder " + folder;
        return false;
    }
    // The writer's own error text is kept after the prefix.
    if (!WriteFileReplacing(path, UninstallExport(entries), 0644, &error)) {
        error = "Cannot write the registry export: " + error;
        return false;
    }
    return true;
}

std::string RegistryFolderBeside(const std::string& registerFile)
{
    const size_t slash = registerFile.find_last_of('/');
    // Only '/' counts as a separator: "/data/club.adb" gives "/data/registry", and "club.adb"
    // gives "./registry".
    return (slash == std::string::npos ? std::string(".") : registerFile.substr(0, slash)) + "/registry";
}

bool UseRegistryBesideRegister(const std::string& registerFile)
{
    const char* setting = std::getenv("TAMBERLY_REGISTRY_ROOT");
    const std::string folder = RegistryFolderBeside(registerFile);
    // A set but empty variable counts as unset, so the folder beside the register can still be
    // used.
    if ((setting && *setting) || !IsFolder(folder))
        return false;
    SetRegistryRootFallback(folder);
    return true;
}
