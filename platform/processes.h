#pragma once
// The computer's processes and the files each has loaded, read from /proc (the stand-in for
// the process-status and snapshot facilities).

#include <cstdint>
#include <string>
#include <vector>

struct ModuleInfo {
    std::string path;
    uint32_t handle = 0; // the lowest address the file is mapped at, cut to 32 bits
};

struct ProcessInfo {
    uint32_t processId = 0;
    std::string programPath; // /proc/PID/exe
    uint32_t programHandle = 0;
    std::vector<ModuleInfo> modules; // every other mapped file, in address order
};

// True when /proc is there to be read.
bool ProcessListingAvailable();

// Every process whose program and mapped files this user may read, in process number order.
// Processes of other users and kernel threads are left out, as the process-status facility
// leaves out the processes it may not open.
std::vector<ProcessInfo> ListProcesses();
