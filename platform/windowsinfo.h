#pragma once
// The Windows folder, the system folder, the platform version and the computer name, as the
// installer asks the platform for them.
//
// QUORREL_WINDIR       the Windows folder (default $XDG_DATA_HOME/quorrel/windows); the system
//                      folder is its "system32" folder. Both are created when first asked for,
//                      because on the original platform they always exist.
// QUORREL_WINVER       the platform version that the installer's prerequisite rules see, as
//                      "<family> <major>.<minor>" with family "NT" or "9x" (consumer), for
//                      example "9x 4.10" or "NT 5.0". Default "NT 5.1", which needs no prerequisite.

#include <string>

std::string GetWindowsDirectory();
std::string GetSystemDirectory();

struct PlatformVersion {
    enum class Family { Consumer, NT };
    Family family = Family::NT;
    int major = 5;
    int minor = 1;

    // major × 100 + minor, the number the version rules compare.
    int Number() const { return major * 100 + minor; }
};

// Reads "<family> <major>.<minor>" (family "NT" or "9x", any case; the minor part may be left
// out). Returns false and leaves `version` untouched when the text is not of that form.
bool ParsePlatformVersion(const std::string& text, PlatformVersion& version);

// The version named by QUORREL_WINVER; the default when it is unset. A setting that cannot be
// read gives the default too, with one line on standard error saying so.
PlatformVersion GetPlatformVersion();

// This computer's name as Windows gives it: the host name up to its first dot, in capitals.
// Empty when the host name cannot be read.
std::string GetComputerName();
