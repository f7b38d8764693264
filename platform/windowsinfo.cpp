/*
 * Answers the installer's questions about its platform from settings and the host. Each folder
 * lookup runs MakeFolders on its folder before returning it, and the system folder is built on the
 * Windows folder. The version comes from QUORREL_WINVER through ParsePlatformVersion, which splits
 * family from number at the first space and reads each number with ParseNumber; an unset or
 * unreadable setting gives PlatformVersion's defaults.
 */
#include "windowsinfo.h"

#include "locations.h"

#include <cctype>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <unistd.h>

namespace {

std::string Lowered(std::string text)
{
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

bool ParseNumber(const std::string& text, int& number)
{
    // Up to four digits, so 9999 at most and no int overflow; a '-' sign parses but fails the
    // check below.
    if (text.empty() || text.size() > 4)
        return false;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    return error == std::errc() && end == text.data() + text.size() && number >= 0;
}

} // namespace

std::string GetWindowsDirectory()
{
    const std::string folder = LocationSetting("QUORREL_WINDIR", "quorrel/windows");
    MakeFolders(folder);
    return folder;
}

std::string GetSystemDirectory()
{
    const std::string folder = GetWindowsDirectory() + "/system32";
    MakeFolders(folder);
    return folder;
}

bool ParsePlatformVersion(const std::string& text, PlatformVersion& version)
{
    const auto space = text.find(' ');
    if (space == std::string::npos)
        return false;
    const std::string family = Lowered(text.substr(0, space));
    const std::string number = text.substr(space + 1);
    const auto dot = number.find('.');
    PlatformVersion read;
    if (family == "nt")
        read.family = PlatformVersion::Family::NT;
    else if (family == "9x")
        read.family = PlatformVersion::Family::Consumer;
    else
        return false;
    // Without a dot the minor is 0, so "NT 5" reads as 5.0 rather than the default 5.1.
    read.minor = 0;
    if (!ParseNumber(number.substr(0, dot), read.major))
        return false;
    if (dot != std::string::npos && !ParseNumber(number.substr(dot + 1), read.minor))
        return false;
    version = read;
    return true;
}

PlatformVersion GetPlatformVersion()
{
    PlatformVersion version;
    const char* setting = std::getenv("QUORREL_WINVER");
    if (setting && *setting && !ParsePlatformVersion(setting, version))
        std::fprintf(stderr, "QUORREL_WINVER \"%s\" is not of the form \"NT 5.1\" or \"9x 4.10\"; using NT 5.1\n",
                     setting);
    return version;
}

std::string GetComputerName()
{
    char host[256] = {};
    // One byte short of the buffer, so the zeroed last byte still ends the string if the name is
    // cut.
    if (gethostname(host, sizeof host - 1) != 0)
        return "";
    std::string name(host);
    name = name.substr(0, name.find('.'));
    for (char& c : name)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return name;
}
