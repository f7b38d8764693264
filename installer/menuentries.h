#pragma once
// The disc's menu entries, added to the user's desktop when Install has set the product up.
//
// A disc may carry a folder "menu" laid out as the XDG data folder is: applications/NAME.desktop
// and icons/hicolor/SIZE/apps/NAME.png (or scalable/apps/NAME.svg). Each of its files is written to
// the same place under the user's data folder ($XDG_DATA_HOME, by default ~/.local/share). In a
// .desktop entry, an Exec or TryExec program named without a folder is taken from the installed
// product's folder, so the entry starts the installed copy.
//
// Only files this installer made are ever replaced: it lists them in quorrel/menu-files under the
// data folder, and a file of the same name that is not listed there (the user's own, or another
// program's) is left as it is and reported. A symbolic link at a target is replaced, never
// followed.

#include <string>
#include <vector>

namespace quorrel {

inline constexpr const char* kMenuFolder = "menu";

struct MenuEntriesResult {
    int written = 0;
    std::vector<std::string> keptTheirs; // targets left alone: not made by this installer
    std::vector<std::string> failed;     // "target: why" for each file that could not be written
};

// Writes the files of `menuFolder` under `dataHome` for the product installed in
// `installedFolder`. A missing menu folder writes nothing.
MenuEntriesResult AddMenuEntries(const std::string& menuFolder, const std::string& installedFolder,
                                 const std::string& dataHome);

// The .desktop `entry` with each Exec and TryExec program that is named without a folder taken
// from `installedFolder`: quoted and escaped as the Desktop Entry rules say, so that no character
// of the folder's name (a blank, a quote, a dollar, a percent sign ...) changes the command.
// Returns false when the folder's name cannot stand in an entry (a line break or other control
// character); `entry` is then unchanged.
bool PointEntryAtFolder(std::string& entry, const std::string& installedFolder);

} // namespace quorrel
