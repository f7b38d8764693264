/*
 * Chooses the folder whose register the program opens, and can make a demo register by running a
 * helper tool. An empty argument gives the user's data folder, marked as the default. A folder is
 * taken as it is. A file is accepted only when it has the register's name, and then its folder is
 * taken. Any other case fills `problem` and leaves `folder` empty.
 */
#include "startfolder.h"

#include "locations.h"
#include "programs.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::string AbsolutePath(const std::string& path)
{
    char resolved[PATH_MAX];
    // realpath fails when the path does not exist, and the empty result is reported as a missing
    // folder or register.
    return realpath(path.c_str(), resolved) ? resolved : "";
}

// Everything the program writes on its standard output and error, until it ends.
std::string ReadAll(int descriptor)
{
    std::string text;
    char buffer[4096];
    for (;;) {
        const ssize_t count = read(descriptor, buffer, sizeof buffer);
        if (count > 0)
            text.append(buffer, static_cast<size_t>(count));
        else if (count == 0 || errno != EINTR)
            return text;
    }
}

} // namespace

StartFolder ChooseStartFolder(const std::string& argument)
{
    StartFolder start;
    if (argument.empty()) {
        start.folder = DefaultRegisterFolder();
        start.isDefault = true;
        return start;
    }
    struct stat info {};
    const std::string path = AbsolutePath(argument);
    if (path.empty() || stat(path.c_str(), &info) != 0) {
        start.problem = "There is no folder or register " + argument + ".";
    } else if (S_ISDIR(info.st_mode)) {
        start.folder = path;
    } else if (path.substr(path.find_last_of('/') + 1) == kRegisterFileName) {
        start.folder = path.substr(0, path.find_last_of('/'));
        if (start.folder.empty())
            start.folder = "/";
    } else {
        start.problem = "Tamberly opens the register named " + std::string(kRegisterFileName) + " in a folder, and " +
                        argument + " is named otherwise. To open it, copy it as " + kRegisterFileName +
                        " into a folder of its own and open that.";
    }
    return start;
}

std::string DefaultRegisterFolder() { return DataHome() + "/Tamberly"; }

bool MakeDemoRegister(const std::string& tool, const std::string& folder, std::string& output)
{
    if (!MakeFolders(folder)) {
        output = "Cannot make the folder " + folder + ".";
        return false;
    }
    int pipe = -1;
    const int id = StartProgramPiped(tool, {tool, "demo", folder + "/" + kRegisterFileName}, &pipe);
    if (id < 0) {
        output = "Cannot start " + tool + ".";
        return false;
    }
    // The tool's output is read until the pipe closes, and only then does the function wait for
    // the tool to end.
    output = ReadAll(pipe);
    close(pipe);
    // Success requires an exit status of zero; the output is handed back either way, so the caller
    // can show it.
    return WaitForProgram(id) == 0;
}
