/*
 * Lists the computer's processes by reading /proc. The numeric folders of /proc give the process
 * numbers, in ascending order. For each process the exe link gives the program's path, and its
 * maps file gives the address of each mapped file. A process is kept only when both of these can
 * be read. The mapping of the program's own file sets programHandle, and every other absolute path
 * becomes one ModuleInfo in the order maps lists it.
 */
#include "processes.h"

#include <algorithm>
#include <cctype>
#include <dirent.h>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const std::string kDeletedSuffix = " (deleted)";

// The kernel marks a replaced or removed file in /proc; the name is still the program's.
std::string WithoutDeletedMark(std::string path)
{
    // The size test keeps a path that is nothing but the mark unchanged; "/usr/bin/app (deleted)"
    // becomes "/usr/bin/app".
    if (path.size() > kDeletedSuffix.size() && path.ends_with(kDeletedSuffix))
        path.resize(path.size() - kDeletedSuffix.size());
    return path;
}

bool ReadLink(const std::string& link, std::string& target)
{
    char buffer[4096];
    const ssize_t size = readlink(link.c_str(), buffer, sizeof buffer);
    // readlink writes no terminator, and a target that fills the whole buffer may be cut, so that
    // is refused along with an error (-1) or an empty result.
    if (size <= 0 || static_cast<size_t>(size) >= sizeof buffer)
        return false;
    target = WithoutDeletedMark(std::string(buffer, static_cast<size_t>(size)));
    return true;
}

// One line of /proc/PID/maps: "start-end perms offset dev inode   path".
bool ParseMapsLine(const std::string& line, ModuleInfo& module)
{
    std::istringstream fields(line);
    std::string range, perms, offset, device, inode;
    if (!(fields >> range >> perms >> offset >> device >> inode))
        return false;
    // The path is the rest of the line, so spaces inside it are kept; anonymous mappings (no path)
    // and bracketed names such as "[heap]" fail the '/' test.
    std::getline(fields >> std::ws, module.path);
    if (module.path.empty() || module.path.front() != '/')
        return false;
    module.path = WithoutDeletedMark(module.path);
    // The start address is the hex text before '-', cut to its low 32 bits:
    // "7f1234560000-7f1234580000" gives 0x34560000.
    module.handle = static_cast<uint32_t>(std::stoull(range.substr(0, range.find('-')), nullptr, 16));
    return true;
}

bool ReadModules(const std::string& folder, ProcessInfo& process)
{
    std::ifstream maps(folder + "/maps");
    if (!maps)
        return false;
    bool programSeen = false;
    for (std::string line; std::getline(maps, line);) {
        ModuleInfo module;
        if (!ParseMapsLine(line, module))
            continue;
        // The program's file is usually mapped several times; only its first line, the lowest
        // address, sets programHandle, and it never enters modules.
        if (module.path == process.programPath) {
            if (!programSeen)
                process.programHandle = module.handle;
            programSeen = true;
            continue;
        }
        // A file mapped again further on is skipped, so each path appears once with the address of
        // its first mapping.
        const bool known = std::any_of(process.modules.begin(), process.modules.end(),
                                       [&](const ModuleInfo& m) { return m.path == module.path; });
        if (!known)
            process.modules.push_back(module);
    }
    return true;
}

std::vector<uint32_t> ProcessIds()
{
    std::vector<uint32_t> ids;
    DIR* proc = opendir("/proc");
    if (!proc)
        return ids;
    while (const dirent* entry = readdir(proc)) {
        const std::string name = entry->d_name;
        // Only names made entirely of digits are processes; entries such as "self" or "." are
        // passed over.
        if (!name.empty() && std::all_of(name.begin(), name.end(), [](char c) { return std::isdigit(c); }))
            ids.push_back(static_cast<uint32_t>(std::stoul(name)));
    }
    closedir(proc);
    // readdir gives no order, so the numbers are sorted here.
    std::sort(ids.begin(), ids.end());
    return ids;
}

} // namespace

bool ProcessListingAvailable()
{
    struct stat info {};
    return stat("/proc/self/maps", &info) == 0;
}

std::vector<ProcessInfo> ListProcesses()
{
    std::vector<ProcessInfo> processes;
    for (const uint32_t id : ProcessIds()) {
        const std::string folder = "/proc/" + std::to_string(id);
        ProcessInfo process;
        process.processId = id;
        // The && means maps are read only after the exe link was read; a process failing either is
        // left out entirely.
        if (ReadLink(folder + "/exe", process.programPath) && ReadModules(folder, process))
            processes.push_back(std::move(process));
    }
    return processes;
}
