#pragma once
// While it lives, the data layer's failures reach the trace only. For the steps that can only
// repeat a failure the user has already been shown (a register that did not open).

#include "failure.h"
#include "trace.h"

class QuietFailures {
public:
    QuietFailures()
        : previous_(SetFailureSink([](const std::string& message) { Trace(" Not shown: %s \n ", message.c_str()); }))
    {
    }
    ~QuietFailures() { SetFailureSink(std::move(previous_)); }
    QuietFailures(const QuietFailures&) = delete;
    QuietFailures& operator=(const QuietFailures&) = delete;

private:
    FailureSink previous_;
};
