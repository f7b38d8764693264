/*
 * Holds one trace destination for the whole process, built at first use from TAMBERLY_TRACE: a
 * named file opened for appending, or standard error for "-". Trace writes a printf-style message
 * there and flushes it at once. TraceEnabled tells whether a destination is open.
 * SetTraceDestination closes the current destination before opening the next, and an empty name
 * leaves the trace off.
 */
#include "trace.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>

namespace {

struct TraceState {
    FILE* file = nullptr;
    bool ownsFile = false;

    TraceState()
    {
        const char* destination = std::getenv("TAMBERLY_TRACE");
        if (destination)
            open(destination);
    }
    ~TraceState() { close(); }

    void open(const std::string& destination)
    {
        close();
        if (destination.empty())
            return;
        if (destination == "-") {
            file = stderr;
            return;
        }
        // The trace holds every statement, with the members' names and addresses in it: a new
        // trace file is readable by its user only.
        const int fd = ::open(destination.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
        file = fd < 0 ? nullptr : fdopen(fd, "a");
        // If fdopen fails, no stream owns the descriptor, so it is closed here.
        if (fd >= 0 && !file)
            ::close(fd);
        ownsFile = file != nullptr;
    }
    void close()
    {
        if (ownsFile)
            std::fclose(file);
        file = nullptr;
        ownsFile = false;
    }
};

TraceState& State()
{
    static TraceState state;
    return state;
}

} // namespace

bool TraceEnabled() { return State().file != nullptr; }

void Trace(const char* format, ...)
{
    FILE* file = State().file;
    if (!file)
        return;
    va_list args;
    va_start(args, format);
    std::vfprintf(file, format, args);
    va_end(args);
    std::fflush(file);
}

void SetTraceDestination(const std::string& destination) { State().open(destination); }
