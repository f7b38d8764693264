#pragma once
// The statements of adding found computers to the register: whether an asset already carries the
// computer's network name, and the new asset with placeholder values for all else.

#include "jetdate.h"
#include "serverlist.h"

#include <string>

// The Asset_ID of the assets whose Net_Name is `netName`.
std::string KnownComputerQuery(const std::string& netName);

// The day as the note writes it, "%Y/%b/%d": "2005/Dec/08".
std::string NoteDate(const CivilDateTime& day);
// "Added by Auto Populate 2005/Dec/08'PC01'": the day, then the net name as an SQL text.
std::string AutoPopulateNote(const std::string& netName, const std::string& noteDate);

// The new asset of a found computer: its description, address and net name, type 1, the note,
// tag TBA, serial number " ", department, person and supplier 1, status 3 (found on the network).
std::string FoundComputerInsert(const FoundComputer& computer, const std::string& noteDate);
