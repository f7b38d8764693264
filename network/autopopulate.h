#pragma once
// Adding found computers to the register: each one that no asset yet carries by its network name
// becomes a new asset (see netfindstatements.h). The window adds the rows the user left checked;
// `tamberly-db netfind` adds every row it found.

#include "cado.h"
#include "serverlist.h"

#include <string>
#include <vector>

enum class AddOutcome { Added, AlreadyKnown, Failed };

struct AddReport {
    std::vector<AddOutcome> outcomes; // one a computer, in order
    int added = 0;
    int alreadyKnown = 0;
    int failed = 0;
};

enum class AddMode { Keep, DryRun };

// Adds the computers, top to bottom, on `ado` (open), in one transaction: a computer is matched
// by net name, also against those added before it, so two rows of one name add one asset. A
// failed lookup or insert has been reported by the connection and fails that row only. DryRun
// does the same and then rolls everything back, so the report says what Keep would do.
// When the transaction cannot start or commit (reported too), every row counts as failed.
AddReport AddFoundComputers(CADO& ado, const std::vector<FoundComputer>& computers, const std::string& noteDate,
                            AddMode mode = AddMode::Keep);
