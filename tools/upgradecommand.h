#pragma once
// tamberly-db upgrade: brings an older register up to this program's version from a shell, as
// opening it does (see registerversion.h), and says what it did.

#include <iosfwd>
#include <string>

// Returns the exit status: 0 when the register is of this program's version now (upgraded, or
// already), 1 when it cannot be opened or upgraded, or is of a newer version.
int UpgradeCommand(const std::string& file, std::ostream& out, std::ostream& err);
