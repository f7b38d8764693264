#pragma once
// Collects the failure messages (and the notices) that the data layer reports while the object lives.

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

// Collects the notices reported while it lives.
class CaptureNotices {
public:
    CaptureNotices() : previous_(SetNoticeSink([this](const std::string& m) { messages.push_back(m); })) {}
    ~CaptureNotices() { SetNoticeSink(std::move(previous_)); }
    CaptureNotices(const CaptureNotices&) = delete;
    CaptureNotices& operator=(const CaptureNotices&) = delete;
    std::vector<std::string> messages;

private:
    NoticeSink previous_;
};
