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

} // namespace

std::string LocationSetting(const char* variable, const std::string& xdgRelative)
{
    std::string value = NonEmptyVariable(variable);
    if (!value.empty())
        return value;
    std::string dataHome = NonEmptyVariable("XDG_DATA_HOME");
    if (dataHome.empty())
        dataHome = NonEmptyVariable("HOME") + "/.local/share";
    return dataHome + "/" + xdgRelative;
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
