/*
 * Reads the networked computers of a demo register and writes, for each but the last, a registry
 * uninstall export of what that computer lists now, derived from what the register records.
 * ReadComputers gathers each computer's recorded titles and its approved ones. ProgramsNow turns
 * one computer into export entries, varying them by its position k, so one register always gives
 * the same exports. ProductCode gives each title a key name computed from its text alone.
 * WriteDemoRegistry opens the register read-only, makes the folder, then writes the exports in
 * Asset_ID order.
 */
#include "demoregistry.h"

#include "locations.h"
#include "uninstallexports.h"

#include <cctype>
#include <cstdint>
#include <cstdio>
#include <sqlite3.h>
#include <vector>

namespace {

// One networked asset as the register records it; approved holds only titles also in titles, in
// the same order.
struct DemoComputer {
    long long assetId;
    std::string netName;
    std::vector<std::string> titles;   // as recorded, oldest title first
    std::vector<std::string> approved; // those recorded as "Approved"
};

// Programs that several computers have gained since the register was filled.
const char* const kSharedNewTitles[] = {
    "Microsoft Edge",
    "Audacity 3.4.2",
    "GIMP 2.10.36",
    "Müller Fußball-Taktik 2024",
    "Rock'n'Roll Jukebox [Club Edition]",
    "C# Scoreboard Designer -- Pro",
};
// Counted from the array, so the divisor loop in ProgramsNow follows it when titles are added or
// removed.
constexpr int kSharedNewTitleCount = sizeof kSharedNewTitles / sizeof kSharedNewTitles[0];
const char kRedistributable[] = "Microsoft Visual C++ 2015-2022 Redistributable (x64) - 14.38.33130";

// A stable uninstall key name for a title, shaped like the product codes Windows installers use.
std::string ProductCode(const std::string& title)
{
    // Two running hashes over the title's bytes, so the same title gives the same code on every
    // computer that lists it.
    uint64_t a = 1469598103934665603ull, b = 1099511628211ull;
    for (const unsigned char c : title) {
        a = (a ^ c) * 1099511628211ull;
        b = (b ^ c) * 14029467366897019727ull + 1;
    }
    char code[40];
    // The first hash fills the first three groups and the second the last two, as 8-4-4-4-12
    // uppercase hex digits in braces: 38 characters plus the terminator, within the 40-byte
    // buffer.
    std::snprintf(code, sizeof code, "{%08llX-%04llX-%04llX-%04llX-%012llX}", (unsigned long long)(a >> 32),
                  (unsigned long long)((a >> 16) & 0xFFFF), (unsigned long long)(a & 0xFFFF),
                  (unsigned long long)(b >> 48), (unsigned long long)(b & 0xFFFFFFFFFFFFull));
    return code;
}

bool ReadComputers(sqlite3* db, std::vector<DemoComputer>& computers)
{
    sqlite3_stmt* list = nullptr;
    sqlite3_stmt* titles = nullptr;
    // Net_Name <> '' is not true for NULL either, so column 1 of list always has text. If either
    // prepare fails, ok is false and no row is read.
    bool ok = sqlite3_prepare_v2(db, "SELECT Asset_ID, Net_Name FROM Asset WHERE Net_Name <> '' ORDER BY Asset_ID", -1,
                                 &list, nullptr) == SQLITE_OK &&
              sqlite3_prepare_v2(db,
                                 "SELECT m.Description, x.Approved FROM Installed_Software_XRef x JOIN "
                                 "Master_Software m ON m.Master_Software_ID = x.Master_Software_ID "
                                 "WHERE x.Asset_ID = ? ORDER BY m.Master_Software_ID",
                                 -1, &titles, nullptr) == SQLITE_OK;
    while (ok && sqlite3_step(list) == SQLITE_ROW) {
        DemoComputer computer{
            sqlite3_column_int64(list, 0), reinterpret_cast<const char*>(sqlite3_column_text(list, 1)), {}, {}};
        sqlite3_bind_int64(titles, 1, computer.assetId);
        // Titles come in Master_Software_ID order, which the field comment takes as oldest first,
        // so pop_back in ProgramsNow drops the newest.
        while (sqlite3_step(titles) == SQLITE_ROW) {
            const std::string title = reinterpret_cast<const char*>(sqlite3_column_text(titles, 0));
            computer.titles.push_back(title);
            const auto* state = reinterpret_cast<const char*>(sqlite3_column_text(titles, 1));
            if (state && std::string(state) == "Approved")
                computer.approved.push_back(title);
        }
        // Resetting lets the one prepared statement be bound and stepped again for the next
        // computer.
        sqlite3_reset(titles);
        computers.push_back(std::move(computer));
    }
    sqlite3_finalize(list);
    sqlite3_finalize(titles);
    // ok reflects only the preparing; a step that ends in an error stops its loop just as the end
    // of the rows does.
    return ok;
}

// Gives a differently cased spelling: every letter after the first lowercased, or, when that
// changes nothing, every letter uppercased. "GIMP" becomes "Gimp" and "Audacity" becomes
// "AUDACITY".
std::string CaseChanged(const std::string& title)
{
    std::string changed = title;
    for (size_t i = 1; i < changed.size(); ++i)
        changed[i] = static_cast<char>(std::tolower(static_cast<unsigned char>(changed[i])));
    if (changed == title)
        for (char& c : changed)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return changed;
}

// What computer `k` lists now, against what the register records for it.
std::vector<UninstallEntry> ProgramsNow(const DemoComputer& computer, size_t k, bool changeCase)
{
    std::vector<std::string> titles = computer.titles;
    // Computers at k = 1, 5, 9 and so on lose their last recorded title.
    if (k % 4 == 1 && !titles.empty())
        titles.pop_back(); // uninstalled since the register was filled
    // The caller sets changeCase only when approved is not empty, so front() exists; each copy of
    // that title is recased.
    if (changeCase)
        for (std::string& title : titles)
            if (title == computer.approved.front())
                title = CaseChanged(title);
    titles.push_back(kRedistributable);
    // Title s is added when k is a multiple of s + 3, so the divisors run from 3 to 8. At k = 12,
    // 3, 4 and 6 divide it, giving the first, second and fourth titles. At k = 0 every title is
    // added.
    for (int s = 0; s < kSharedNewTitleCount; ++s)
        if (k % static_cast<size_t>(s + 3) == 0)
            titles.push_back(kSharedNewTitles[s]);
    if (k % 5 == 0)
        titles.push_back("Timing Gate Driver for " + computer.netName);
    std::vector<UninstallEntry> entries;
    for (const std::string& title : titles)
        entries.push_back({ProductCode(title), title});
    entries.push_back({"KB5034441", ""}); // an update: a key without a display name
    return entries;
}

} // namespace

int WriteDemoRegistry(const std::string& registerPath, std::string& error)
{
    std::vector<DemoComputer> computers;
    sqlite3* db = nullptr;
    // A failed open can still leave a handle carrying the message, so the error is read before
    // closing; closing a null handle does nothing.
    const bool read = sqlite3_open_v2(registerPath.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK &&
                      ReadComputers(db, computers);
    if (!read)
        error = std::string("Cannot read the demo register's computers: ") + sqlite3_errmsg(db);
    sqlite3_close_v2(db);
    if (!read)
        return -1;
    // The folder is made also when no computer has an export: it is part of every demo.
    const std::string root = RegistryFolderBeside(registerPath);
    if (!MakeFolders(root)) {
        error = "Cannot create the folder " + root + ".";
        return -1;
    }
    bool caseChanged = false;
    // The last computer has no export: it stands for one that is switched off.
    for (size_t k = 0; k + 1 < computers.size(); ++k) {
        // Only the first computer that has an approved title and keeps all its titles (k % 4 != 1)
        // gets the case change. caseChanged then stays true, so at most one export shows it.
        const bool changeCase = !caseChanged && !computers[k].approved.empty() && k % 4 != 1;
        caseChanged = caseChanged || changeCase;
        if (!WriteUninstallExport(root, computers[k].netName, ProgramsNow(computers[k], k, changeCase), error))
            return -1;
    }
    // One export per computer but the last: 10 computers give 9, and none or one give 0.
    return computers.empty() ? 0 : static_cast<int>(computers.size()) - 1;
}
