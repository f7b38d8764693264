#pragma once
// CComponentRegistrar: registers a component library the way the platform's registration tool
// does: load it, call its exported entry, and report the outcome in that tool's words. Each entry
// runs in a process of its own, the registration program (registration.h), so the copy on disk
// is the one that runs and a failing library cannot end the installer.
//
// Messages (by number; %1 and %2 stand for the two values given with a message):
//   1  the tool's usage text, appended on request
//   7  "LoadLibrary(\"%1\") failed.\nGetLastError returns %2."            library, error as 0x%08lx
//   8  "%1 was loaded, but the %2 entry point was not found.\n\n%1 does not appear to be a .DLL or .OCX file."
//   9  "%1 was loaded, but the %2 entry point was not found.\n\n%2 may not be exported, ..."
//  10  "%1 in %2 failed."      entry, library (also when the entry crashed or threw)
//  11  "%1 in %2 succeeded."   entry, library
// Not silent: a message box captioned "RegSvr32" (information icon for 11, exclamation for the
// rest). Console: "RegSvr32: <message>\n" and a line feed on standard output.
//
// An entry that has not returned within the time limit (RegistrationTimeLimit) is stopped: its
// process is killed, and the entry counts as failed (10).

#include <chrono>
#include <cstdint>
#include <string>

namespace quorrel {

// How long an entry may run: QUORREL_REGISTRATION_TIMEOUT, in seconds (fractions allowed), or 60
// seconds when it is unset; a setting that is not a positive number gives 60 too, with one line
// on standard error saying so.
std::chrono::milliseconds RegistrationTimeLimit();

class CComponentRegistrar {
public:
    // `registrationProgram` runs each entry (see registration.h), for at most `timeLimit`.
    explicit CComponentRegistrar(std::string registrationProgram = DefaultRegistrationProgram(),
                                 std::chrono::milliseconds timeLimit = RegistrationTimeLimit());
    // "quorrel-register" beside the running program.
    static std::string DefaultRegistrationProgram();

    // Loads the library (a name with a "/" is that file; a bare name goes through the library
    // search path, so callers pass the full path of the copy they mean) and runs its
    // registration entry. Sets the silent flag from `silent`. Returns false when the entry
    // reported success (a result of 0 or more), true in every other case: the registration
    // program cannot be started (message 6), the library cannot be loaded (7), does not export
    // the entry (8, or 9 for a ".dll" or ".ocx" name), or the entry returned a negative result,
    // threw, crashed or did not return within the time limit (10).
    bool Register(const std::string& libraryName, bool silent);

    // The same with the entry that removes a registration, for a copy about to be replaced.
    bool Unregister(const std::string& libraryName, bool silent);

    // Shows or writes one message (see above); nothing when silent and not console.
    void Report(int messageNumber, const std::string& value1, const std::string& value2, bool usage, bool information);

    void SetConsole(bool console) { console_ = console ? 1 : 0; }

    // The message text with %1 and %2 replaced ("%" before anything else stays as it is).
    static std::string MessageText(int messageNumber, const std::string& value1, const std::string& value2);

private:
    bool CallEntry(const std::string& libraryName, const char* entryName, bool silent);

    std::string registrationProgram_;
    std::chrono::milliseconds timeLimit_;
    int32_t silent_ = 0;
    int32_t console_ = 0;
};

} // namespace quorrel
