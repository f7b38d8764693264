/*
 * Sends the data layer's failure messages into messages_ while the object lives, then restores the
 * sink it replaced.
 */
#include "capturefailures.h"

CaptureFailures::CaptureFailures()
{
    previous_ = SetFailureSink([this](const std::string& message) { messages_.push_back(message); });
}

CaptureFailures::~CaptureFailures() { SetFailureSink(previous_); }

std::string CaptureFailures::all() const
{
    std::string text;
    for (const auto& m : messages_)
        text += m;
    return text;
}
