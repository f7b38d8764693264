/*
 * Routes failure and notice messages to installed sinks. The calling thread's own sink goes before
 * the program-wide one, and standard error is used when neither is set. Program-wide sinks live in
 * function-local statics. Each setter swaps its sink in and returns the old one, so a caller can
 * restore it. Status codes are also turned into text here, and used to fill printf patterns.
 */
#include "failure.h"

#include <cstdio>
#include <utility>
#include <vector>

namespace {

FailureSink& Sink()
{
    static FailureSink sink;
    return sink;
}

NoticeSink& Notices()
{
    static NoticeSink sink;
    return sink;
}

thread_local FailureSink threadFailures;
thread_local NoticeSink threadNotices;

// To the sink, or to standard error while none is installed.
void Deliver(const std::function<void(const std::string&)>& sink, const std::string& message)
{
    if (sink) {
        sink(message);
        return;
    }
    std::fputs(message.c_str(), stderr);
    // A line break is added only when the message lacks one, so an empty message prints as one
    // blank line.
    if (message.empty() || message.back() != '\n')
        std::fputc('\n', stderr);
}

} // namespace

FailureSink SetFailureSink(FailureSink sink) { return std::exchange(Sink(), std::move(sink)); }

void ReportFailure(const std::string& message) { Deliver(threadFailures ? threadFailures : Sink(), message); }

FailureSink SetThreadFailureSink(FailureSink sink) { return std::exchange(threadFailures, std::move(sink)); }

NoticeSink SetNoticeSink(NoticeSink sink) { return std::exchange(Notices(), std::move(sink)); }

void ReportNotice(const std::string& message) { Deliver(threadNotices ? threadNotices : Notices(), message); }

NoticeSink SetThreadNoticeSink(NoticeSink sink) { return std::exchange(threadNotices, std::move(sink)); }

std::string SystemMessageText(int32_t code)
{
    const auto u = static_cast<uint32_t>(code);
    switch (u) {
    case 0x80004005u:
        return "Unspecified error";
    case 0x8007000Eu:
        return "Not enough storage is available to complete this operation.";
    case 0x80070070u:
        return "There is not enough space on the disk.";
    case 0x80070057u:
        return "The parameter is incorrect.";
    default:
        break;
    }
    char buffer[64];
    // Codes in this range are numbered from the range's start: 0x80040E14 gives "IDispatch error
    // #3092". Other codes print as hexadecimal.
    if (u >= 0x80040200u && u <= 0x8004FFFFu)
        std::snprintf(buffer, sizeof buffer, "IDispatch error #%d", static_cast<int>(u - 0x80040200u));
    else
        std::snprintf(buffer, sizeof buffer, "Unknown error 0x%0lX", static_cast<unsigned long>(u));
    return buffer;
}

std::string FormatFailure(const char* pattern, const DbError& error)
{
    const std::string system = SystemMessageText(error.code);
    // The first snprintf, with no buffer, measures the length so the buffer fits any description.
    // A negative result leaves a one-byte buffer and an empty string.
    const int size =
        std::snprintf(nullptr, 0, pattern, static_cast<int>(error.code), system.c_str(), error.description.c_str());
    std::vector<char> buffer(static_cast<size_t>(size > 0 ? size : 0) + 1);
    std::snprintf(buffer.data(), buffer.size(), pattern, static_cast<int>(error.code), system.c_str(),
                  error.description.c_str());
    return buffer.data();
}
