#pragma once
// Before a list's row is deleted the user is asked, naming the record and how many other records
// still use it, so that nothing is left pointing at a record that is gone without a warning.

#include "cado.h"

#include <string>
#include <vector>

// The list column that names a row of the table (a person's name rather than their number).
int NameColumnOf(const std::string& tableName);

// What a row of the table is called in the question ("department"); "record" for others.
std::string RecordNoun(const std::string& tableName);

// One kind of record that may use the row `key`: the query counting them, and their names.
struct RecordUse {
    std::string countQuery;
    std::string singular;
    std::string plural;
};
std::vector<RecordUse> RecordUses(const std::string& tableName, int key);

// "3 assets and 2 people use this department: they will show no department."; "" when every count
// is 0.
std::string UsageSentence(const std::vector<std::pair<int, RecordUse>>& counts, const std::string& noun);

// The whole question: 'Delete the department "Gym"?' followed by the usage sentence. The counts
// are read on `connection`; a count that fails counts as 0 (the failure has been shown).
std::string DeleteQuestion(CADO& connection, const std::string& tableName, int key, const std::string& shownName);
