#pragma once
// Collects what the network layer and its callers write to the network diagnostic output while
// the object lives, and restores the output it replaced.

#include "netapi.h"

#include <string>

class CapturedDiagnostics {
public:
    CapturedDiagnostics() : previous_(SetNetDiagnosticOutput([this](const std::string& text) { text_ += text; })) {}
    ~CapturedDiagnostics() { SetNetDiagnosticOutput(previous_); }
    CapturedDiagnostics(const CapturedDiagnostics&) = delete;
    CapturedDiagnostics& operator=(const CapturedDiagnostics&) = delete;

    const std::string& text() const { return text_; }

private:
    std::string text_;
    NetDiagnosticOutput previous_;
};
