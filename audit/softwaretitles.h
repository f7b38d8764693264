#pragma once
// The master software list's titles, found by name as the database finds them: letters A to Z
// without regard to case, every other character exactly (the columns are COLLATE NOCASE).

#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

class CADO;

// Whether two titles are the same title to the database.
bool SameTitle(const std::string& a, const std::string& b);
// The title with A to Z folded to lower case: equal keys for the same title.
std::string TitleKey(const std::string& title);
// The same into `key`, whose room is used again.
void MakeTitleKey(const std::string& title, std::string& key);

// The key of the title named `name`: the first the database finds, else a new title added to the
// list. Returns 0 when it could be neither found nor added (the failure has been reported).
int FindOrAddTitle(CADO& connection, const std::string& name, bool* added = nullptr);

// The titles one run has met, so that a title is looked up in the database once, not once for
// every computer that has it. Titles are never removed from the list, so a key once known stays
// right. Titles added inside a transaction are pending until it ends: Keep them when it commits,
// Drop them when it rolls back (their keys are gone with it).
class TitleCache {
public:
    // Reads every title on the connection. False when the query failed (the cache then starts empty
    // and every title is looked up as it is met).
    bool Load(CADO& connection);
    // As FindOrAddTitle, remembering the answer; `key` is TitleKey(name), which the caller has made.
    int FindOrAdd(CADO& connection, const std::string& name, const std::string& key, bool* added = nullptr);
    // The TitleKey of the title `titleId` (read from the database when the run has not met it;
    // none when there is no such title). False when the query failed.
    bool KeyOf(CADO& connection, int titleId, std::optional<std::string>& key);
    void Keep() { pending_.clear(); }
    void Drop();

private:
    void Remember(const std::string& key, int titleId);

    std::unordered_map<std::string, int> keys_;                 // by TitleKey
    std::unordered_map<int, std::optional<std::string>> names_; // TitleKey by title
    std::vector<std::pair<std::string, int>> pending_;
};
