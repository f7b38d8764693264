/*
 * Resolves storage locations. A named environment variable wins; otherwise a relative path goes
 * under the XDG data, config or cache folder, which falls back to a folder in HOME when its XDG
 * variable is unset or not absolute. MakeFolders creates a folder together with its missing
 * parents.
 */
#include "locations.h"

#include <cerrno>
#include <cstdlib>
#include <sys/stat.h>

namespace {

std::string NonEmptyVariable(const char* variable)
{
    const char* value = std::getenv(variable);
    // An unset variable gives "", the same as one set to empty.
    return value ? value : "";
}

bool IsFolder(const std::string& path)
{
    struct stat info {};
    return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// The XDG folder `xdgVariable` names when it is absolute, else `homeDefault` in the home folder.
std::string XdgFolder(const char* xdgVariable, const char* homeDefault)
{
    const std::string folder = NonEmptyVariable(xdgVariable);
    // For example, with XDG_CONFIG_HOME unset or relative and HOME=/home/u, this gives
    // "/home/u/.config"; with HOME unset as well it gives "/.config".
    return folder.starts_with('/') ? folder : NonEmptyVariable("HOME") + homeDefault;
}

// The variable's value, else `xdgRelative` under the XDG folder `xdgVariable`.
std::string Location(const char* variable, const char* xdgVariable, const char* homeDefault,
                     const std::string& xdgRelative)
{
    std::string value = NonEmptyVariable(variable);
    if (!value.empty())
        return value;
    // For example, with TAMBERLY_CLASSES unset this gives "/home/u/.config/tamberly/classes".
    return XdgFolder(xdgVariable, homeDefault) + "/" + xdgRelative;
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

std::string CacheLocationSetting(const char* variable, const std::string& xdgRelative)
{
    return Location(variable, "XDG_CACHE_HOME", "/.cache", xdgRelative);
}

std::string DataHome() { return XdgFolder("XDG_DATA_HOME", "/.local/share"); }

bool MakeFolders(const std::string& folder)
{
    // An empty name is false and an existing folder is true.
    if (folder.empty() || IsFolder(folder))
        return !folder.empty();
    const auto slash = folder.find_last_of('/');
    // Parents are made first. Their result is not checked, because the mkdir below fails anyway
    // when a parent is missing. slash > 0 stops "/a" from recursing into "".
    if (slash != std::string::npos && slash > 0)
        MakeFolders(folder.substr(0, slash));
    // EEXIST is accepted, for a folder made meanwhile by someone else; IsFolder then rejects a
    // plain file of that name.
    if (mkdir(folder.c_str(), 0777) != 0 && errno != EEXIST)
        return false;
    return IsFolder(folder);
}
