#include "locations.h"

#include <cerrno>
#include <cstdlib>
#include <sys/stat.h>

namespace {

std::string NonEmptyVariable(const char* variable)
{
    const char* value = std::getenv(variable);
    return value ? value : "";
}

bool IsFolder(const std::string& path)
{
    struct stat info {};
    return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// The variable's value, else `xdgRelative` under the XDG folder `xdgVariable` (else `homeDefault`
// in the home folder).
std::string Location(const char* variable, const char* xdgVariable, const char* homeDefault,
                     const std::string& xdgRelative)
{
    std::string value = NonEmptyVariable(variable);
    if (!value.empty())
        return value;
    std::string home = NonEmptyVariable(xdgVariable);
    if (home.empty())
        home = NonEmptyVariable("HOME") + homeDefault;
    return home + "/" + xdgRelative;
}

} // namespace

std::string LocationSetting(const char* variable, const std::string& xdgRelative)
{
    return Location(variable, "XDG_DATA_HOME", "/.local/share", xdgRelative);
}

std::string ConfigLocationSetting(const char* variable, const std::string& xdgRelative)
{
    return Location(variable, "XDG_CONFIG_HOME", "/.config", xdgRelative);
}

bool MakeFolders(const std::string& folder)
{
    if (folder.empty() || IsFolder(folder))
        return !folder.empty();
    const auto slash = folder.find_last_of('/');
    if (slash != std::string::npos && slash > 0)
        MakeFolders(folder.substr(0, slash));
    if (mkdir(folder.c_str(), 0777) != 0 && errno != EEXIST)
        return false;
    return IsFolder(folder);
}
