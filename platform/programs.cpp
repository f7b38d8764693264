/*
 * Finds and starts programs with posix_spawn, by default in the caller's environment. A bare name
 * is looked for in the given folders first, then in those of PATH. Programs started by OpenFile go
 * into a process-wide list; each later Spawn reaps those that have ended without blocking.
 * WaitForProgram takes an id off that list before it blocks on it. StartProgramPiped also sends
 * the program's output and error through a fresh pipe.
 */
#include "programs.h"

#include "commandline.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

// The process's own environment, handed to posix_spawn when the program gets no environment of its
// own.
extern char** environ;

namespace {

bool IsExecutableFile(const std::string& path)
{
    struct stat info {};
    // S_ISREG rules out folders, which can also pass the X_OK test.
    return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && access(path.c_str(), X_OK) == 0;
}

std::vector<std::string> PathFolders()
{
    std::vector<std::string> folders;
    const char* path = std::getenv("PATH");
    std::string rest = path ? path : "";
    // The <= keeps a trailing empty entry, and each empty entry means the working folder:
    // "/bin::/usr/bin:" gives "/bin", ".", "/usr/bin", ".". An unset PATH gives just ".".
    for (size_t start = 0; start <= rest.size();) {
        const auto colon = std::min(rest.find(':', start), rest.size());
        folders.push_back(colon == start ? "." : rest.substr(start, colon - start));
        start = colon + 1;
    }
    return folders;
}

// Programs opened without waiting; reaped once they end.
std::vector<pid_t>& Unwaited()
{
    static std::vector<pid_t> ids;
    return ids;
}

void ReapEndedPrograms()
{
    auto& ids = Unwaited();
    // With WNOHANG, waitpid returns the id only for a program that has ended; 0 (still running) or
    // any other result keeps the id listed.
    std::erase_if(ids, [](pid_t id) { return waitpid(id, nullptr, WNOHANG) == id; });
}

int Spawn(const std::string& program, const std::vector<std::string>& arguments)
{
    ReapEndedPrograms();
    std::vector<char*> argv = ExecPointers(arguments);
    pid_t id = -1;
    // posix_spawn reports failure by a nonzero return, not by id.
    if (posix_spawn(&id, program.c_str(), nullptr, nullptr, argv.data(), environ) != 0)
        return -1;
    return id;
}

} // namespace

std::string FindProgram(const std::string& name, const std::vector<std::string>& folders)
{
    if (name.empty())
        return "";
    // A name with a slash is checked as given, relative to the working folder, and never searched
    // for.
    if (name.find('/') != std::string::npos)
        return IsExecutableFile(name) ? name : "";
    std::vector<std::string> searched = folders;
    const auto path = PathFolders();
    searched.insert(searched.end(), path.begin(), path.end());
    for (const auto& folder : searched) {
        const std::string candidate = folder + "/" + name;
        if (IsExecutableFile(candidate))
            return candidate;
    }
    return "";
}

std::string RunningProgramFolder()
{
    char path[4096];
    const ssize_t size = readlink("/proc/self/exe", path, sizeof path - 1);
    if (size <= 0)
        return "";
    const std::string program(path, static_cast<size_t>(size));
    // Everything before the last slash: "/opt/app/run" gives "/opt/app".
    return program.substr(0, program.find_last_of('/'));
}

int StartProgram(const std::string& commandLine, const std::vector<std::string>& searchFolders)
{
    const auto arguments = SplitCommandLine(commandLine);
    if (arguments.empty())
        return -1;
    const std::string program = FindProgram(arguments.front(), searchFolders);
    // The first word stays as the program's own argv[0], while the path found is what runs.
    return program.empty() ? -1 : Spawn(program, arguments);
}

int StartProgramWithArguments(const std::string& program, const std::vector<std::string>& arguments)
{
    return Spawn(program, arguments);
}

int WaitForProgram(int id)
{
    if (id <= 0)
        return -1;
    // Taken off the list first, so that a later ReapEndedPrograms cannot collect this program's
    // status.
    std::erase(Unwaited(), id);
    int status = 0;
    pid_t ended;
    do
        ended = waitpid(id, &status, 0);
    while (ended < 0 && errno == EINTR);
    // waitpid fails for an id that is not this process's child or was already waited for, which
    // yields -1.
    if (ended != id)
        return -1;
    if (WIFSIGNALED(status))
        return 128 + WTERMSIG(status);
    return WEXITSTATUS(status);
}

int OpenFile(const std::string& path)
{
    if (!IsExecutableFile(path))
        return -1;
    const int id = Spawn(path, {path});
    if (id > 0)
        Unwaited().push_back(id);
    return id;
}

int StartProgramPiped(const std::string& program, const std::vector<std::string>& arguments, int* output, int input,
                      const std::vector<std::string>* environment)
{
    int ends[2];
    // Close-on-exec, so that programs started at the same time on other threads hold no end of it.
    if (pipe2(ends, O_CLOEXEC) != 0)
        return -1;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The given descriptor becomes standard input; otherwise the child opens /dev/null for it.
    if (input >= 0)
        posix_spawn_file_actions_adddup2(&actions, input, 0);
    else
        posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    // Output and error share the write end; dup2 onto 1 and 2 clears close-on-exec there, so only
    // those copies reach the program.
    posix_spawn_file_actions_adddup2(&actions, ends[1], 1);
    posix_spawn_file_actions_adddup2(&actions, ends[1], 2);
    std::vector<char*> argv = ExecPointers(arguments);
    std::vector<char*> envp = environment ? ExecPointers(*environment) : std::vector<char*>{};
    pid_t id = -1;
    if (posix_spawn(&id, program.c_str(), &actions, nullptr, argv.data(), environment ? envp.data() : environ) != 0)
        id = -1;
    posix_spawn_file_actions_destroy(&actions);
    // The parent drops its write end, so reading the other end sees end of file once the program's
    // copies close.
    close(ends[1]);
    if (id < 0)
        close(ends[0]);
    else
        *output = ends[0];
    return id;
}

std::vector<char*> ExecPointers(const std::vector<std::string>& texts)
{
    std::vector<char*> pointers;
    for (const auto& text : texts)
        pointers.push_back(const_cast<char*>(text.c_str()));
    // The closing nullptr ends the list; each pointer stays usable only while its string in
    // `texts` is unchanged.
    pointers.push_back(nullptr);
    return pointers;
}
