#pragma once
// The software review of one computer: each program found on it with the approval state and note
// recorded for it, and saving what the operator set.

#include <functional>
#include <string>
#include <vector>

class CADO;

// The note shown for a program that is not recorded for the asset.
extern const char kNewInstallNote[];
// The approval states the operator can give, in the order the review's menu lists them.
extern const char* const kApprovalStates[5];

struct ReviewRow {
    std::string title; // the program's display name
    std::string state; // "Approved" ...; "" for a program not recorded yet
    std::string note;
    bool isNew = false; // not recorded for the asset
};

// The row for the program `title` on the asset: its recorded state (a missing one reads
// "Unapproved") and note (a missing one, or "New Install", reads ""); a program not recorded is
// new, with no state and the note "New Install". A failed lookup reads as not recorded.
ReviewRow ReviewRowFor(CADO& connection, int assetId, const std::string& title);

// Saves one row: finds the title (adding it to the list when missing), then sets the state and
// note of the asset's installation of it, or records one (with state "Audit" when the row has
// none). A row without a state never empties a stored one: the installation keeps it. Returns false when the title
// could be neither found nor added, or the database refused the installation's statement (the connection has shown
// why); the installation is then as it was.
bool SaveReviewRow(CADO& connection, int assetId, const ReviewRow& row);

// Saves the rows in order (SaveReviewRow), telling `saved` of each row's index and whether it was
// saved; a row that fails does not stop the others. Returns how many rows were not saved.
int SaveReviewRows(CADO& connection, int assetId, const std::vector<ReviewRow>& rows,
                   const std::function<void(size_t row, bool saved)>& saved);
