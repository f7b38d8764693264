/*
 * Reads the installer's values from the start file on the disc and then from the configuration
 * file it names, filling an InstallerSettings one key at a time, and turns those settings back
 * into a printable report. The start file is loaded first because its UseIni decides which file
 * every later key is read from. The installed folder is looked up last because its registry key is
 * built from ProjectName and the computer's name read just before it. ConfigNumber reads the
 * version numbers the same way in every locale, and EscapedValue keeps each reported value on one
 * line.
 */
#include "installersettings.h"

#include "configfile.h"
#include "files.h"
#include "machineregistry.h"
#include "windowsinfo.h"

#include <algorithm>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <locale.h>

namespace quorrel {

namespace {

const char* kSettings = "Settings";
const char* kInstall = "Install";
const char* kUpgrade = "Upgrade";
const char* kNoMoreItems = "None";

// A missing key also reads as the default "None", so the list stops at the first gap: with
// UpgradeItem1, UpgradeItem2 and UpgradeItem4 set, only two items are read.
std::vector<std::string> ReadUpgradeItems(const CConfigFile& file)
{
    std::vector<std::string> items;
    for (int number = 1; number <= kMaxUpgradeItems; ++number) {
        std::string item = ConfigValue(file, kUpgrade, "UpgradeItem" + std::to_string(number), kNoMoreItems);
        if (item == kNoMoreItems)
            break;
        items.push_back(std::move(item));
    }
    return items;
}

std::string InstalledFolderKey(const std::string& projectName) { return "SYSTEM\\" + projectName + "\\"; }

// A value as one line that reads back to exactly that value: a line feed or carriage return
// would start a line that looks like another key, and a zero byte would end the printed text.
std::string EscapedValue(const std::string& value)
{
    std::string escaped;
    for (char c : value) {
        switch (c) {
        case '\n':
            escaped += "\\n";
            break;
        case '\r':
            escaped += "\\r";
            break;
        case '\0':
            escaped += "\\0";
            break;
        case '\\':
            escaped += "\\\\";
            break;
        default:
            escaped += c;
        }
    }
    return escaped;
}

} // namespace

// For example, "3.9" gives 3, " -2.7" gives -2, "1e12" is held to 2147483647 and "abc" gives 0.
int32_t ConfigNumber(const std::string& text)
{
    // The C library's reading of numbers, but always in the "C" locale: the program's locale
    // must not turn "3.9" into 3 on a computer that writes decimal commas.
    static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", locale_t{});
    const double number = strtod_l(text.c_str(), nullptr, cLocale);
    // A text such as "nan" reads as NaN, which cannot be clamped or cast to an integer, so it
    // gives 0.
    if (std::isnan(number))
        return 0;
    constexpr double lowest = std::numeric_limits<int32_t>::min();
    constexpr double highest = std::numeric_limits<int32_t>::max();
    return static_cast<int32_t>(std::trunc(std::clamp(number, lowest, highest)));
}

std::string InstallerSettings::OnDisc(const std::string& name) const
{
    // For example, "setup.ini" with a discFolder of /media/cd gives /media/cd/setup.ini.
    return name.starts_with('/') ? name : discFolder + "/" + name;
}

std::string FindDiscFolder(const std::string& programFolder)
{
    // An empty program folder is skipped, so "/Quorrel.ini" at the root is never tried.
    if (!programFolder.empty() && CanOpenForReading(programFolder + "/" + kStartConfigFile))
        return programFolder;
    std::error_code error;
    // When the current folder cannot be found, the error is set and the path comes back empty, so
    // "." keeps the result from ever being empty.
    const std::string current = std::filesystem::current_path(error);
    return current.empty() ? "." : current;
}

InstallerSettings ReadInstallerSettings(const std::string& discFolder)
{
    InstallerSettings s;
    s.discFolder = discFolder;
    CConfigFile start(s.OnDisc(kStartConfigFile));
    start.Load();
    // Without UseIni, the default names the start file itself, which is then loaded again as the
    // configuration file.
    s.configFile = ConfigValue(start, kSettings, "UseIni", kStartConfigFile);
    CConfigFile file(s.OnDisc(s.configFile));
    file.Load(); // a file that cannot be read gives every default
    // Only one problem is kept, and the start file's problem comes before the configuration
    // file's.
    s.problem = start.Problem().empty() ? file.Problem() : start.Problem();
    s.title = ConfigValue(file, kSettings, "Title", "Fennick Software");
    s.information = ConfigValue(file, kSettings, "Information", "Select 'Install', 'Upgrade' or 'Cancell'");
    s.package = ConfigValue(file, kInstall, "Package", "Marlowby2");
    s.upgradeItems = ReadUpgradeItems(file);
    s.updateLabel = ConfigValue(file, kInstall, "UpdateLabel", "");
    s.msdeLabel = ConfigValue(file, kInstall, "MSDELabel", "");
    s.installLabel = ConfigValue(file, kInstall, "InstallLabel", "Install Programme");
    s.installDBVersion = ConfigNumber(ConfigValue(file, kInstall, "InstallDBVersion", "0"));
    s.installCodeVersion = ConfigNumber(ConfigValue(file, kInstall, "InstallCodeVersion", "0"));
    s.installCodeComplie = ConfigNumber(ConfigValue(file, kInstall, "InstallCodeComplie", "0"));
    s.upgradePath = ConfigValue(file, kUpgrade, "UpgradePath", "//");
    s.computerName = GetComputerName();
    s.projectName = ConfigValue(file, kInstall, "ProjectName", "//");
    s.installedFolder = ReadMachineRegistryValue(s.computerName, InstalledFolderKey(s.projectName), "InstallPath");
    return s;
}

std::string ConfigurationReport(const InstallerSettings& s)
{
    std::string report;
    auto line = [&report](const std::string& key, const std::string& value) {
        report += key + "=" + EscapedValue(value) + "\n";
    };
    line("UseIni", s.configFile);
    line("Title", s.title);
    line("Information", s.information);
    line("Package", s.package);
    // Items are numbered from 1 so that each line reads back under its own UpgradeItem key.
    for (int i = 0; i < s.UpgradeItemCount(); ++i)
        line("UpgradeItem" + std::to_string(i + 1), s.upgradeItems[static_cast<size_t>(i)]);
    line("UpgradeItemCount", std::to_string(s.UpgradeItemCount()));
    line("UpdateLabel", s.updateLabel);
    line("MSDELabel", s.msdeLabel);
    line("InstallLabel", s.installLabel);
    line("InstallDBVersion", std::to_string(s.installDBVersion));
    line("InstallCodeVersion", std::to_string(s.installCodeVersion));
    line("InstallCodeComplie", std::to_string(s.installCodeComplie));
    line("UpgradePath", s.upgradePath);
    line("ProjectName", s.projectName);
    line("ComputerName", s.computerName);
    line("InstallPath", s.installedFolder);
    line("DiscFolder", s.discFolder);
    return report;
}

} // namespace quorrel
