#pragma once
// Database failures are shown to the user through one sink that the program installs:
// the register shows a message box, the command-line tool writes to standard error,
// tests capture the messages. Until a sink is installed, messages go to standard error.

#include <cstdint>
#include <functional>
#include <string>

using FailureSink = std::function<void(const std::string& message)>;

// Installs a sink and returns the one it replaces.
FailureSink SetFailureSink(FailureSink sink);
void ReportFailure(const std::string& message);

// What the user is told once that is no failure (a register upgraded) goes through a sink of its
// own in the same way: an information box in the register, standard error in the command-line
// tool (until a sink is installed).
using NoticeSink = std::function<void(const std::string& message)>;
NoticeSink SetNoticeSink(NoticeSink sink);
void ReportNotice(const std::string& message);

// Sinks of the calling thread alone, which go before the program's while installed: work off the
// window's thread keeps what it reports, and the window shows it afterwards on its own thread.
// Each returns the thread's sink it replaces.
FailureSink SetThreadFailureSink(FailureSink sink);
NoticeSink SetThreadNoticeSink(NoticeSink sink);

// A failure as the data-access platform reports it: a status code and the provider's own
// description of what went wrong.
struct DbError {
    int32_t code = 0;
    std::string description;
};

// Status codes of the failures that the connection reports.
namespace DbStatus {
constexpr int32_t kUnspecified = static_cast<int32_t>(0x80004005); // open, lock, file and I/O failures
constexpr int32_t kOutOfMemory = static_cast<int32_t>(0x8007000E);
constexpr int32_t kDiskFull = static_cast<int32_t>(0x80070070);         // no room left on the disk
constexpr int32_t kErrorsInCommand = static_cast<int32_t>(0x80040E14);  // statement the database cannot read
constexpr int32_t kCannotConvert = static_cast<int32_t>(0x80040E07);    // value of the wrong type
constexpr int32_t kPermissionDenied = static_cast<int32_t>(0x80040E09); // read-only database
constexpr int32_t kIntegrityViolation = static_cast<int32_t>(0x80040E2F);
constexpr int32_t kDataOverflow = static_cast<int32_t>(0x80040E57);
constexpr int32_t kItemNotFound = static_cast<int32_t>(0x800A0CC1);    // no column of that name
constexpr int32_t kNoCurrentRecord = static_cast<int32_t>(0x800A0BCD); // no row to read
constexpr int32_t kObjectClosed = static_cast<int32_t>(0x800A0E78);    // connection not open
} // namespace DbStatus

// The system's message text for a status code, without a trailing line break.
std::string SystemMessageText(int32_t code);

// Fills a pattern holding "%d", "%s" and "%s" with the code, its system text and the description.
std::string FormatFailure(const char* pattern, const DbError& error);
