#pragma once
// Test handlers for the window side's seams, each restored by its guard when the guard goes, so
// that a test that stops early cannot leave its handler to the next test.

#include "installmessage.h"
#include "installseams.h"

namespace quorrel {

// Runs every child window through `runner` (which answers it and returns its result).
class AnsweredWindows {
public:
    explicit AnsweredWindows(ModalRunner runner) : previous_(SetModalRunner(std::move(runner))) {}
    ~AnsweredWindows() { SetModalRunner(previous_); }
    AnsweredWindows(const AnsweredWindows&) = delete;
    AnsweredWindows& operator=(const AnsweredWindows&) = delete;

private:
    ModalRunner previous_;
};

// Real message boxes, run through `runner` like every child window.
class RealMessageBoxes {
public:
    explicit RealMessageBoxes(ModalRunner runner) : previousHandler_(SetMessageHandler({})), windows_(std::move(runner))
    {
        InstallMessageBoxes();
    }
    ~RealMessageBoxes() { SetMessageHandler(previousHandler_); }
    RealMessageBoxes(const RealMessageBoxes&) = delete;
    RealMessageBoxes& operator=(const RealMessageBoxes&) = delete;

private:
    MessageHandler previousHandler_;
    AnsweredWindows windows_;
};

} // namespace quorrel
