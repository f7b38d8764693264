#pragma once
// What `install` does with its command line. The start screen takes no arguments, and the
// platform starts it with arguments of its own (autorun): whatever it is given opens the screen,
// except "--show-config" or "--help" as the first argument.

#include <string>
#include <vector>

namespace quorrel {

enum class StartChoice {
    Screen,     // open the start screen
    ShowConfig, // print every value the screen reads (ConfigurationReport) and end
    Help,       // print kInstallUsage and end
};

// `arguments` without the program's own name.
StartChoice ChooseStart(const std::vector<std::string>& arguments);

inline constexpr const char* kInstallUsage =
    "usage: install [--show-config | --help]\n"
    "  Run from the disc's folder, which holds Quorrel.ini. Other arguments are ignored.\n"
    "  --show-config  print every value the start screen reads, as Key=Value, and exit\n";

} // namespace quorrel
