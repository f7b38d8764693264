#pragma once
// The software licence list: how the main window configures the list window for it, and the rule
// for saving a licence count typed into it.

#include "listqueries.h"

#include <string>

class CADO;

// Columns of SoftwareLicenceListQuery as the list shows them (the key column is not shown).
enum LicenceListColumn { kLicenceTitle, kLicenceInstallations, kLicenceUnapproved, kLicenceCount };

// The licence list: its query, with the supplier list's table, code and editor, so that "&New"
// opens the supplier editor.
ListConfig SoftwareListConfig();

// A licence count as typed: a whole number from 0 up, blanks around it allowed.
bool ReadLicenceCount(const std::string& text, int& count);

enum class LicenceSave { Saved, NotAWholeNumber, Failed };
// Sets the number of licences of the title `titleId` to the typed count; a text that is not a
// whole number is not written. Failed when the statement failed (it has been reported).
LicenceSave SaveLicenceCount(CADO& connection, int titleId, const std::string& typed);
