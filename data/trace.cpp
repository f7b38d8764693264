#include "trace.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>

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
        file = std::fopen(destination.c_str(), "a");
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
