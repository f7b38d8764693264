#pragma once
// Running a component library's registration entry ("DllRegisterServer" or "DllUnregisterServer"),
// the stand-in for loading the library and calling the entry as the platform's registration tool
// does.
//
// The installer runs every entry in a short-lived process of its own (the registration program,
// which calls CallRegistrationEntry): the library is loaded afresh each time, also when an
// earlier copy at the same path cannot be unloaded from a process (a library with a unique
// symbol, or one linked "nodelete"), and a library that crashes, throws or ends its process
// cannot take the caller with it.

#include <cstdint>
#include <string>

enum class EntryOutcome {
    Succeeded = 0,      // the entry returned 0 or more
    Failed = 1,         // the entry returned a negative value, or threw
    ModuleNotFound = 2, // the library, or one it needs, is missing
    BadImage = 3,       // the file is not a loadable library
    NoEntry = 4,        // loaded, but the entry is not exported
    Crashed = 5,        // the registration process ended in any other way (a signal, an exit of its own)
    NotStarted = 6,     // the registration program could not be started
};

// The two entries a component library exports.
inline constexpr const char* kRegisterEntry = "DllRegisterServer";
inline constexpr const char* kUnregisterEntry = "DllUnregisterServer";

// In this process: loads `library` (a name with "/" is that file; a bare name goes through the
// library search path), calls the entry and releases the library. Whatever the entry throws is
// caught and counts as Failed. Gives Succeeded, Failed, ModuleNotFound, BadImage or NoEntry.
EntryOutcome CallRegistrationEntry(const std::string& library, const std::string& entryName);

// The registration program's exit status for an outcome, and the outcome an exit status (as
// WaitForProgram gives it) stands for: anything that is not one of the program's own statuses
// is Crashed.
int ExitStatusOf(EntryOutcome outcome);
EntryOutcome OutcomeOfExitStatus(int status);

// Runs `program` (a path) with the entry name and the library as its two arguments, waits for
// it and gives its outcome; NotStarted when it cannot be started.
EntryOutcome RunRegistrationProgram(const std::string& program, const std::string& entryName,
                                    const std::string& library);

// The Windows error number of a loading failure (see library.h's LoadError), 0 for the others.
uint32_t LoadErrorNumber(EntryOutcome outcome);
