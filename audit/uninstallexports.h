#pragma once
// The registry exports the audit reads: a computer's uninstall list as `reg export` writes it
// (for the demo register, the benchmark and the tests), and the folder of them kept beside a
// register.

#include <string>
#include <vector>

// One uninstall subkey: its key name, and the program's display name ("" writes none).
struct UninstallEntry {
    std::string keyName;
    std::string displayName;
};

// The bytes of `reg export HKLM\SOFTWARE\Microsoft\Windows\CurrentVersion\Uninstall` for these entries.
std::string UninstallExport(const std::vector<UninstallEntry>& entries);

// Writes the export as "uninstall.reg" in the computer's folder under `root`, making the folders.
// Returns false with `error` when it cannot be written.
bool WriteUninstallExport(const std::string& root, const std::string& computer,
                          const std::vector<UninstallEntry>& entries, std::string& error);

// The folder of registry exports beside a register: "registry" in the register file's folder.
std::string RegistryFolderBeside(const std::string& registerFile);
// Reads computers' registries from that folder when TAMBERLY_REGISTRY_ROOT is not set and the
// folder exists. Returns whether it does.
bool UseRegistryBesideRegister(const std::string& registerFile);
