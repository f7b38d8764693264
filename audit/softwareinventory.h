#pragma once
// CSoftwareInventory: the programs installed on a computer, read from the display names of its
// machine-wide uninstall list through the registry (registry.h). It touches no database.
//
//   CSoftwareInventory inventory;
//   if (inventory.Scan("GYM-PC01") != -1)
//       for (int i = 0; i < inventory.Count(); ++i) ... inventory.Name(i) ...
//
// Names are kept in the order the registry enumerates the uninstall subkeys, as stored: no
// sorting, trimming, case folding or de-duplication. A name longer than 255 characters is not
// listed (the original read it into a buffer of 256 bytes with its terminating zero; here the
// limit counts characters, so that names with letters beyond ASCII are held alike).

#include <string>
#include <vector>

class CSoftwareInventory {
public:
    // The longest name listed, and the longest subkey name the walk can open, in characters.
    static constexpr int kLongestName = 255;

    // Empties the list and reads the computer's names (`computerName` without leading
    // backslashes). Returns -1, with the list empty, when the computer's registry or its uninstall
    // key cannot be opened; else the number of subkeys visited, which counts those that gave no
    // name (no display name, or a name or key name too long).
    int Scan(const std::string& computerName);

    // Why the last Scan returned -1, as the registry said it (registry.h): kBadNetPath (no registry
    // for that computer), kHandleEof or kNotRegistryFile (its export is incomplete, or none),
    // kFileNotFound (no uninstall list) ...; kSuccess after a scan that read the list.
    long Failure() const { return failure_; }

    int Count() const { return static_cast<int>(names_.size()); }
    // The name at a zero-based index below Count().
    const std::string& Name(int index) const { return names_[static_cast<size_t>(index)]; }
    const std::vector<std::string>& Names() const { return names_; }

private:
    std::vector<std::string> names_;
    long failure_ = 0;
};
