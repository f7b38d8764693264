#pragma once
// The selections that replace the main window's current set: a search by the texts typed into
// the form, and the assets overdue or due soon for their safety test. Each gives a condition on
// the Asset table (kept for the equipment list), a readable description and the set's query.

#include <string>

struct SearchTexts {
    std::string tag;
    std::string description;
    std::string serial;
    std::string netName;
};

// Like tests on each text that is not empty; the tag's test is always there, so empty boxes
// select every asset that has a tag. Wildcards typed keep their meaning; apostrophes are doubled.
std::string SearchCondition(const SearchTexts& texts);
std::string SearchDescription(const SearchTexts& texts);

// The due date of an asset's safety test and of a certificate's expiry, as the database computes
// them; either is Null when its date or period is.
extern const char kTestDueDate[];
extern const char kCertificateDueDate[];

// Due before this time tomorrow; `now` is a day count.
std::string OverdueCondition(double now, const char* dueDate = kTestDueDate);
// Due from this time tomorrow to this time in `days` days.
std::string DueSoonCondition(double now, int days = 60, const char* dueDate = kTestDueDate);
extern const char kOverdueDescription[];
extern const char kDueSoonDescription[];

// The keys of the assets that meet the condition, by description.
std::string SelectionQuery(const std::string& condition);
// How many assets meet the condition (one row, column "Count").
std::string SelectionCountQuery(const std::string& condition);
