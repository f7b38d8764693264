#pragma once
// The values the start screen reads when it opens, read in the screen's order, and the report of
// them that `install --show-config` prints.

#include <cstdint>
#include <string>
#include <vector>

namespace quorrel {

// The first file read, in the disc's folder (FindDiscFolder). Its [Settings] UseIni names the
// configuration file that every other key is read from.
inline constexpr const char* kStartConfigFile = "Quorrel.ini";
inline constexpr int kMaxUpgradeItems = 99;

struct InstallerSettings {
    std::string discFolder; // holds Quorrel.ini; relative names of the configuration start here
    std::string problem;    // why a configuration file was not read whole, in words; "" when it was
    std::string configFile; // UseIni
    std::string title;
    std::string information;
    std::string package; // held, not used
    std::vector<std::string> upgradeItems;
    std::string updateLabel;
    std::string msdeLabel;
    std::string installLabel;
    int32_t installDBVersion = 0; // the three numbers are held, not used
    int32_t installCodeVersion = 0;
    int32_t installCodeComplie = 0;
    std::string upgradePath;
    std::string computerName;
    std::string projectName;
    std::string installedFolder; // "" when no installed product is recorded

    int UpgradeItemCount() const { return static_cast<int>(upgradeItems.size()); }
    // `name` (a configured path) on the disc: as it is when it is absolute, else in discFolder.
    std::string OnDisc(const std::string& name) const;
};

// The disc's folder: the program's own folder when it holds Quorrel.ini (a disc's start screen
// runs from the disc, whatever the current folder), else the current folder.
std::string FindDiscFolder(const std::string& programFolder);

// Reads every value with its default, starting from Quorrel.ini in `discFolder`: UseIni, Title,
// Information, Package, UpgradeItem1 up to the first "None" (at most 99), UpdateLabel,
// MSDELabel, InstallLabel, the three version numbers, UpgradePath, the computer's name,
// ProjectName, and last the installed folder: "InstallPath" of
// HKEY_LOCAL_MACHINE\SYSTEM\<ProjectName>\ in this computer's registry. Each file is read once.
// Missing files give the defaults, and `problem` says which file could not be read, or where the
// reading of one stopped.
InstallerSettings ReadInstallerSettings(const std::string& discFolder);

// A version key's number: leading white space skipped, the longest decimal floating-point prefix
// taken (0 when there is none), truncated toward zero and held to the 32-bit range. Read the
// same in every locale.
int32_t ConfigNumber(const std::string& text);

// One "Key=Value" line per value, in the order above and then DiscFolder, for disc authors to
// check their file. In a
// value a line feed is written as the two characters "\n", a carriage return as "\r", a zero
// byte as "\0" and a backslash as "\\", so that every key is one line and reads back as it was.
std::string ConfigurationReport(const InstallerSettings& settings);

} // namespace quorrel
