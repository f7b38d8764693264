/*
 * Registers or unregisters a library by running a separate registration program with the entry
 * name and library as arguments, stopping it after a time limit. Register and Unregister lead to
 * CallEntry, which maps the program's outcome to a numbered message in the manner of RegSvr32's
 * texts. Report shows that message in a box unless silent, and prints it when console_ is set.
 * MessageText fills the %1 and %2 slots. CallEntry stores the silent flag in silent_, which Report
 * reads.
 */
#include "componentregistrar.h"

#include "asciicase.h"
#include "installmessage.h"
#include "programs.h"
#include "registration.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <poll.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace quorrel {

namespace {

const char* kToolCaption = "RegSvr32";

const std::map<int, std::string>& Messages()
{
    // Number 1 is the usage text, appended by Report when `usage` is set; the rest are looked up
    // by outcome.
    static const std::map<int, std::string> messages = {
        {1, "\n\nUsage: regsvr32 [/u] [/s] dllname\n/u - Unregister server\n/s - Silent; display no message "
            "boxes\n/c - Console output"},
        {6, "OleInitialize failed."},
        {7, "LoadLibrary(\"%1\") failed.\nGetLastError returns %2."},
        {8, "%1 was loaded, but the %2 entry point was not found.\n\n%1 does not appear to be a .DLL or .OCX file."},
        {9, "%1 was loaded, but the %2 entry point was not found.\n\n%2 may not be exported, or a corrupt version of "
            "%1 may be in memory. Consider using PView to detect and remove it."},
        {10, "%1 in %2 failed."},
        {11, "%1 in %2 succeeded."},
    };
    return messages;
}

bool HasComponentExtension(const std::string& name)
{
    // Only the last extension counts: "a.dll.bak" gives ".bak" and is not a component.
    const auto dot = name.find_last_of('.');
    if (dot == std::string::npos)
        return false;
    // Folded, so "A.OCX" counts too.
    const std::string extension = LowerAscii(name.substr(dot));
    return extension == ".dll" || extension == ".ocx";
}

// Waits until the process `id` ends or `limit` has passed. True when it ended, and also when the
// kernel offers no process descriptors (before Linux 5.3): then the limit does not apply.
bool EndsWithin(int id, std::chrono::milliseconds limit)
{
    const int ended = static_cast<int>(syscall(SYS_pidfd_open, id, 0));
    if (ended < 0)
        return true;
    pollfd event{ended, POLLIN, 0};
    int ready;
    // Clamped so a long limit does not overflow poll's int timeout.
    do
        ready = poll(&event, 1, static_cast<int>(std::min<long long>(limit.count(), INT32_MAX)));
    while (ready < 0 && errno == EINTR);
    close(ended);
    // 0 means the limit passed with the process still running.
    return ready > 0;
}

// The registration program's outcome (registration.h), but an entry that runs longer than `limit`
// is stopped: its process is killed, and that counts as a crash.
EntryOutcome RunWithTimeLimit(const std::string& program, const std::string& entryName, const std::string& library,
                              std::chrono::milliseconds limit)
{
    const int id = StartProgramWithArguments(program, {program, entryName, library});
    if (id <= 0)
        return EntryOutcome::NotStarted;
    if (!EndsWithin(id, limit))
        kill(id, SIGKILL);
    // A killed process is still waited for, so its exit status is collected and maps to an
    // outcome.
    return OutcomeOfExitStatus(WaitForProgram(id));
}

std::string ErrorNumberText(uint32_t number)
{
    char text[16];
    // Eight hex digits: 2 gives "0x00000002", 10 characters, which fit the buffer.
    std::snprintf(text, sizeof text, "0x%08lx", static_cast<unsigned long>(number));
    return text;
}

} // namespace

std::chrono::milliseconds RegistrationTimeLimit()
{
    constexpr std::chrono::seconds kDefault(60);
    const char* setting = std::getenv("QUORREL_REGISTRATION_TIMEOUT");
    if (!setting || !*setting)
        return kDefault;
    char* end = nullptr;
    const double seconds = std::strtod(setting, &end);
    // Rejects trailing text, zero, negatives, NaN (which fails seconds > 0) and more than a day.
    // Fractions are allowed: "1.5" gives 1500 ms.
    if (*end != '\0' || !(seconds > 0) || seconds > 24 * 3600) {
        std::fprintf(stderr, "QUORREL_REGISTRATION_TIMEOUT \"%s\" is not a number of seconds; using 60\n", setting);
        return kDefault;
    }
    return std::chrono::milliseconds(static_cast<long long>(seconds * 1000));
}

CComponentRegistrar::CComponentRegistrar(std::string registrationProgram, std::chrono::milliseconds timeLimit)
    : registrationProgram_(std::move(registrationProgram)), timeLimit_(timeLimit)
{
}

std::string CComponentRegistrar::DefaultRegistrationProgram() { return RunningProgramFolder() + "/quorrel-register"; }

bool CComponentRegistrar::Register(const std::string& libraryName, bool silent)
{
    return CallEntry(libraryName, kRegisterEntry, silent);
}

bool CComponentRegistrar::Unregister(const std::string& libraryName, bool silent)
{
    return CallEntry(libraryName, kUnregisterEntry, silent);
}

bool CComponentRegistrar::CallEntry(const std::string& libraryName, const char* entryName, bool silent)
{
    silent_ = silent ? 1 : 0;
    // CallEntry returns false on success and true on every other outcome.
    switch (const EntryOutcome outcome = RunWithTimeLimit(registrationProgram_, entryName, libraryName, timeLimit_)) {
    case EntryOutcome::Succeeded:
        Report(11, entryName, libraryName, false, true);
        return false;
    case EntryOutcome::NotStarted:
        Report(6, "", "", false, false);
        return true;
    case EntryOutcome::ModuleNotFound:
    case EntryOutcome::BadImage:
        Report(7, libraryName, ErrorNumberText(LoadErrorNumber(outcome)), false, false);
        return true;
    case EntryOutcome::NoEntry:
        // With a .dll or .ocx extension the library is taken as a component whose entry may not be
        // exported (9); otherwise as not a component at all (8).
        Report(HasComponentExtension(libraryName) ? 9 : 8, libraryName, entryName, false, false);
        return true;
    case EntryOutcome::Failed:
    // Both end in message 10 after the switch; a run stopped at the time limit arrives here as a
    // crash.
    case EntryOutcome::Crashed:
        break;
    }
    Report(10, entryName, libraryName, false, false);
    return true;
}

void CComponentRegistrar::Report(int messageNumber, const std::string& value1, const std::string& value2, bool usage,
                                 bool information)
{
    // Silent without console output reports nothing.
    if (silent_ && !console_)
        return;
    std::string message = MessageText(messageNumber, value1, value2);
    if (usage)
        message += MessageText(1, "", "");
    if (!silent_)
        ShowMessage(message, kToolCaption, MessageButtons::Ok,
                    information ? MessageIcon::Information : MessageIcon::Warning);
    if (console_) {
        std::printf("%s: %s\n\n", kToolCaption, message.c_str());
        std::fflush(stdout);
    }
}

std::string CComponentRegistrar::MessageText(int messageNumber, const std::string& value1, const std::string& value2)
{
    const auto found = Messages().find(messageNumber);
    // An unknown number gives an empty pattern, and so an empty text.
    const std::string pattern = found == Messages().end() ? "" : found->second;
    std::string text;
    for (size_t i = 0; i < pattern.size(); ++i) {
        const char next = i + 1 < pattern.size() ? pattern[i + 1] : '\0';
        // Only %1 and %2 are replaced; any other '%', and one at the very end, is kept. With
        // "Entry" and "a.dll", "%1 in %2 failed." becomes "Entry in a.dll failed."
        if (pattern[i] == '%' && (next == '1' || next == '2')) {
            text += next == '1' ? value1 : value2;
            ++i;
        } else {
            text += pattern[i];
        }
    }
    return text;
}

} // namespace quorrel
