#pragma once
// Collects the failure messages that the data layer reports while the object lives.

#include "failure.h"

#include <string>
#include <vector>

class CaptureFailures {
public:
    CaptureFailures();
    ~CaptureFailures();
    CaptureFailures(const CaptureFailures&) = delete;
    CaptureFailures& operator=(const CaptureFailures&) = delete;

    const std::vector<std::string>& messages() const { return messages_; }
    // Every message so far, one after another, for matching in one go.
    std::string all() const;
    void clear() { messages_.clear(); }

private:
    std::vector<std::string> messages_;
    FailureSink previous_;
};
