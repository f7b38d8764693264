/*
 * Copies the platform's process listing into plain entries on each refresh, and answers the
 * upgrade's running-program question from a fresh list each time.
 */
#include "runningprocesses.h"

#include "asciicase.h"
#include "processes.h"

namespace quorrel {

namespace {

std::string FileNamePart(const std::string& path)
{
    const auto separator = path.find_last_of("/\\");
    return separator == std::string::npos ? path : path.substr(separator + 1);
}

} // namespace

CRunningProcesses::CRunningProcesses() : source_(ProcessListingAvailable() ? Source::ProcessFileSystem : Source::None)
{
}

void CRunningProcesses::Refresh()
{
    entries_.clear();
    // With no source the list stays empty, so IsProgramRunning always gives false.
    if (source_ == Source::None)
        return;
    for (const auto& process : ListProcesses()) {
        ProcessEntry entry{process.programPath, process.programHandle, process.processId, {}};
        for (const auto& module : process.modules)
            entry.modules.push_back({module.path, module.handle});
        entries_.push_back(std::move(entry));
    }
}

bool CRunningProcesses::IsProgramRunning(const std::string& fileName)
{
    Refresh();
    const std::string wanted = LowerAscii(fileName);
    for (const auto& entry : entries_)
        if (LowerAscii(FileNamePart(entry.path)) == wanted && !entry.modules.empty())
            return true;
    return false;
}

} // namespace quorrel
