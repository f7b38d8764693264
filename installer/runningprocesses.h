#pragma once
// CRunningProcesses: the computer's processes and their modules, for the upgrade's question
// "is a program of this file name running?".

#include <cstdint>
#include <string>
#include <vector>

namespace quorrel {

class CRunningProcesses {
public:
    enum class Source { ProcessFileSystem, None };

    struct ModuleEntry {
        std::string path;
        uint32_t handle = 0;
    };
    struct ProcessEntry {
        std::string path; // the program file
        uint32_t module = 0;
        uint32_t processId = 0;
        std::vector<ModuleEntry> modules; // modules besides the program
    };

    // Chooses the source once: /proc when it can be read, else none (nothing is ever listed).
    CRunningProcesses();

    Source GetSource() const { return source_; }

    // Empties the list and lists the processes again (those this user may read).
    void Refresh();
    int Count() const { return static_cast<int>(entries_.size()); }
    const ProcessEntry& Entry(int index) const { return entries_.at(static_cast<size_t>(index)); }

    // Refreshes the list, then: true when a process's program has `fileName` as its file name
    // (the part after the last "/" or "\", compared without regard to the case of ASCII letters)
    // and has at least one module besides its program. Folders are not compared.
    bool IsProgramRunning(const std::string& fileName);

private:
    Source source_;
    std::vector<ProcessEntry> entries_;
};

} // namespace quorrel
