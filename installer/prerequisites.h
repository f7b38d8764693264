#pragma once
// InstallPrerequisites: the data-access and component-object runtimes that the product needs,
// installed from the disc before its own setup runs, as the platform version requires.
//
// Every step is written to the installation log "MBInstLog.txt" in the system folder, one
// entry a line. Versions and what they need:
//   consumer 4.00  "Win 95"    data-access marker, first component-object marker
//   consumer 4.10  "Win 98"    data-access marker, second component-object marker
//   consumer >4.10 "Win ME"    nothing; returns at once
//   NT 4.00        "Win NT"    data-access marker
//   NT 5.00        "Win 2000"  nothing
//   NT 5.01        "Win XP"    nothing; returns at once
//   any other      (no line)   nothing
// A missing marker means the runtime is needed. Before each redistributable installer runs the
// user is asked (dialog 102); any answer but OK stops everything.

#include "windowsinfo.h"

#include <functional>
#include <string>
#include <vector>

namespace quorrel {

struct PrerequisiteSystem {
    PlatformVersion version;
    std::string systemFolder;                // holds the markers and the log
    std::vector<std::string> programFolders; // where the redistributable installers are looked for first
    std::function<bool()> confirm;           // dialog 102: true when the user chose OK
};

// The system as the platform describes it: the version setting, the system folder, and the
// installer's own folder to find the installers in (then the program search path).
PrerequisiteSystem PlatformPrerequisiteSystem(std::function<bool()> confirm);

inline constexpr const char* kInstallLogName = "MBInstLog.txt";
inline constexpr const char* kFirstComCommand = "DCOM95.exe /Q ";
inline constexpr const char* kSecondComCommand = "DCOM98.exe /Q ";
inline constexpr const char* kDataAccessCommand = "MDAC_TYP.EXE /Q /C:\"dasetup /N \"";

// Returns true to go on with the product's setup: nothing was needed, or every needed installer
// was confirmed and has ended. Returns false when the user declined, or when the data-access
// installer could not be started. (A component-object installer that cannot be started is not
// noticed; the run goes on as it always has.)
bool InstallPrerequisites(const PrerequisiteSystem& system);

// Appends the text, a space and a line feed to the log in `systemFolder`, creating the log when
// missing. Long texts (such as a marker in a deep folder) are written whole. Returns true when
// the whole line was written; a log that cannot be written loses the entry, nothing more.
bool WriteInstallLog(const std::string& systemFolder, const std::string& text);

} // namespace quorrel
