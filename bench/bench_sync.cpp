// The synchronisation with the accounts system at two sizes: a register of N assets and a
// ledger of N records holding the same references, in the same order.
//  1. the import, against the same statements run as plain prepared SQLite statements;
//  2. the export, and its walk: the records each asset's search visits, timed alone through the
//     engine's objects and against the same comparisons over a plain list of texts;
//  3. one connection: logging on, reading the ledger and writing it back.
// Usage: bench_sync [N...]   (default 500 5000). Times each side against its baseline in turns
// (three rounds) and prints the best times and the median ratio.

#include "accountslink.h"
#include "accountssession.h"
#include "benchtools.h"
#include "classregistration.h"
#include "companyfolder.h"
#include "connectiontext.h"
#include "demoregister.h"
#include "failure.h"
#include "settingsstore.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <sqlite3.h>
#include <string>
#include <vector>

namespace {

// The one password that the company's manager user is created with, that is stored as the
// register's setting, and that each direct session logs on with; all three must match.
const char kPassword[] = "bench password";
// The number of rounds each comparison, and each best-of timing, takes.
constexpr int kRuns = 3;

// Sends each accounts error to standard error with the prefix "accounts:"; the link built in Run
// reports through it.
class QuietErrors : public AccountsErrorSink {
public:
    void ShowAccountsError(const std::string& text) override { std::fprintf(stderr, "accounts: %s\n", text.c_str()); }
};

// Pads the number to five digits, so 7 gives "RSC-00007"; from 100000 up the text simply grows,
// and 16 bytes hold it. Ledger, BareImport, Walk and PlainWalk all build their texts here, so the
// texts they compare are identical.
std::string Reference(int i)
{
    char text[16];
    std::snprintf(text, sizeof text, "RSC-%05d", i);
    return text;
}

// Records 1 to N in order, with only the reference, the serial and the description varying;
// BareImport binds the same values and writes the fixed dates and amounts in register form, so "07
// March 2004" becomes '2004-03-07 00:00:00'.
CsvTable Ledger(int records)
{
    CsvTable ledger;
    ledger.header.assign(std::begin(kLedgerFields), std::end(kLedgerFields));
    for (int i = 1; i <= records; ++i)
        ledger.rows.push_back({Reference(i), "1", "1200.5", "07 March 2004", "SN" + std::to_string(i), "600", "100",
                               "Rowing machine " + std::to_string(i), "", "01 April 2006", "E001", "FIT001"});
    return ledger;
}

// The import's statements for every record, as plain prepared statements with bound texts.
void BareImport(const std::string& path, int records)
{
    sqlite3* db = OpenPlain(path);
    // The order of these lookups matches the keys at each record: the asset by reference, then the
    // department, the person and the supplier.
    const char* const lookups[] = {"SELECT Asset_ID FROM Asset WHERE Company_Asset_ID = ?",
                                   "SELECT Department_ID FROM Department WHERE Department_Code = ?",
                                   "SELECT Person_ID FROM Person WHERE Employee_Number = ?",
                                   "SELECT Supplier_ID FROM Supplier WHERE Account_Number = ?"};
    std::vector<sqlite3_stmt*> queries;
    for (const char* sql : lookups) {
        queries.push_back(nullptr);
        sqlite3_prepare_v2(db, sql, -1, &queries.back(), nullptr);
    }
    sqlite3_stmt* update = nullptr;
    // Prepared once and bound again for each record; the constants in it are the ledger's fixed
    // dates and amounts as the register stores them.
    sqlite3_prepare_v2(db,
                       "UPDATE Asset SET Department_ID = ?, Person_ID = ?, Description = ?, Serial_Number = ?, "
                       "Date_Purchased = '2004-03-07 00:00:00', Purchase_Value = 1200.5, Current_Value = 600, "
                       "Last_Devalue = '2006-04-01 00:00:00', Supplier_ID = ? WHERE Asset_ID = ?",
                       -1, &update, nullptr);
    for (int i = 1; i <= records; ++i) {
        const std::string keys[] = {Reference(i), "100", "E001", "FIT001"};
        // Starts at zero, so a key with no row binds 0.
        long long found[4] = {};
        for (int q = 0; q < 4; ++q) {
            sqlite3_bind_text(queries[q], 1, keys[q].c_str(), -1, SQLITE_TRANSIENT);
            if (sqlite3_step(queries[q]) == SQLITE_ROW)
                found[q] = sqlite3_column_int64(queries[q], 0);
            // Resetting lets the same statement be bound and stepped again for the next record.
            sqlite3_reset(queries[q]);
        }
        const std::string description = "Rowing machine " + std::to_string(i), serial = "SN" + std::to_string(i);
        // The found keys go into the update by position: department found[1], person found[2],
        // supplier found[3], and the asset found[0] in the WHERE clause.
        sqlite3_bind_int64(update, 1, found[1]);
        sqlite3_bind_int64(update, 2, found[2]);
        sqlite3_bind_text(update, 3, description.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(update, 4, serial.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_int64(update, 5, found[3]);
        sqlite3_bind_int64(update, 6, found[0]);
        sqlite3_step(update);
        sqlite3_reset(update);
    }
    for (sqlite3_stmt* q : queries)
        sqlite3_finalize(q);
    sqlite3_finalize(update);
    sqlite3_close_v2(db);
}

// Opens the accounts as the link does, for timing what lies below it.
void Open(AccountsSession& session, const std::string& company)
{
    // Follows the link's order: the engine object, then the workspace, the logon to the company
    // folder, and the asset record that the moves and field reads use.
    CreateDispatchObject(kAccountsEngineClass, session.engine);
    session.CreateWorkspace();
    session.Connect(company, "manager", kPassword);
    session.CreateAssetRecord();
}

// The search of each asset's export, for every reference of the ledger: the records it visits.
long long Walk(AccountsSession& session, int records)
{
    // Each reference's search starts again at the first record, so with the ledger in reference
    // order, finding reference i visits i records and the total is N(N+1)/2; for N = 500 that is
    // 125250. A reference that is never found costs a full pass.
    long long visited = 0;
    for (int i = 1; i <= records; ++i) {
        const std::string wanted = Reference(i);
        for (bool more = session.MoveFirst(); more; more = session.MoveNext()) {
            ++visited;
            if (session.ReadField("ASSET_REF") == wanted)
                break;
        }
    }
    return visited;
}

// Counts the same way over a plain vector, so its total should equal Walk's; both are printed side
// by side.
long long PlainWalk(const std::vector<std::string>& references)
{
    long long visited = 0;
    for (const std::string& wanted : references) {
        for (const std::string& reference : references) {
            ++visited;
            if (reference == wanted)
                break;
        }
    }
    return visited;
}

// Builds everything for one size in a fresh temporary folder. The environment variables point the
// class registration and the settings key file into that folder.
bool Run(int assets)
{
    QTemporaryDir dir;
    const std::string folder = dir.path().toStdString();
    const std::string path = folder + "/VELMOR.adb";
    std::string error;
    setenv("TAMBERLY_CLASSES", (folder + "/classes").c_str(), 1);
    setenv("TAMBERLY_KEY_FILE", (folder + "/settings.key").c_str(), 1);
    // The steps run in order and stop at the first failure, which leaves that failure's text in
    // error.
    if (!CreateDemoRegister(path, {assets, "2026-12-16"}, error) ||
        !RegisterClassServer(kAccountsEngineClass, ACCOUNTS_ENGINE, error) ||
        !CreateCompany(folder + "/Accounts", "Club", {{"manager", kPassword}}, Ledger(assets), error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return false;
    }
    const std::string company = folder + "/Accounts/Club";
    // The login, password and company folder are stored through the register's own connection
    // text.
    SettingsStore settings;
    settings.Connect(ConnectionTextFor(path));
    settings.SetSetting("SageLogin", "manager");
    settings.SetSetting("SagePassword", kPassword);
    settings.SetSetting("SageCompany", company);

    QuietErrors errors;
    std::optional<CAccountsLink> link;
    // Passed as the preparation to each round, so every import or export runs on a new link;
    // emplace first destroys the previous link.
    const auto connectLink = [&] {
        link.emplace(errors);
        link->Connect(ConnectionTextFor(path));
    };
    SyncSummary imported, exported;
    const auto importing = [&] {
        link->ImportAssets();
        imported = link->Summary();
    };
    const auto exporting = [&] {
        link->ExportAssets();
        exported = link->Summary();
    };
    const auto logOn = [&] {
        AccountsSession one;
        Open(one, company);
        one.Disconnect();
    };
    // The import logs on to the accounts (a hash made slow on purpose), so its baseline does too.
    const Comparison import = Interleaved(
        kRuns, importing,
        [&] {
            logOn();
            BareImport(path, assets);
        },
        connectLink);
    // The export is timed alone, with no baseline.
    const double exportTime = BestSeconds(kRuns, exporting, connectLink);

    AccountsSession session;
    Open(session, company);
    std::vector<std::string> references;
    for (int i = 1; i <= assets; ++i)
        references.push_back(Reference(i));
    long long visited = 0;
    long long plainVisited = 0;
    // The session is opened once outside the timed work, so logging on does not count in the walk.
    const Comparison walk = Interleaved(
        kRuns, [&] { visited = Walk(session, assets); }, [&] { plainVisited = PlainWalk(references); });
    session.Disconnect();
    // Each round logs on, adds one record with the reference "BENCH", writes it and disconnects.
    const double connection = BestSeconds(kRuns, [&] {
        AccountsSession one;
        Open(one, company);
        one.AddNew();
        one.WriteField("ASSET_REF", Variant("BENCH"));
        one.Update();
        one.Disconnect();
    });

    // The ledger was made with as many records as there are assets, so the two counts print the
    // same number.
    std::printf("%d assets, %d ledger records (%d read, %d sent, %d failed)\n", assets, assets, imported.recordsRead,
                exported.assetsSent, imported.failed + exported.failed);
    PrintComparison("import against logging on and the same statements as plain SQLite", import);
    PrintLeftOut("reading the ledger's fields through the accounts objects (it binds the texts it would read)");
    std::printf("  export: %.1f ms, %.1f us an asset; %lld records visited by its searches\n", exportTime * 1e3,
                exportTime / assets * 1e6, exported.recordsVisited);
    PrintComparison("walk through the accounts objects against a plain list of texts", walk);
    std::printf("    %lld and %lld records visited\n", visited, plainVisited);
    PrintLeftOut("the accounts objects' field look-up by name and their values");
    std::printf("  one connection (log on, read the ledger, write it back): %.1f ms, %.1f%% of the export\n",
                connection * 1e3, connection / exportTime * 100);
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // Register failures are printed to standard error with the prefix "register:".
    SetFailureSink([](const std::string& message) { std::fprintf(stderr, "register: %s\n", message.c_str()); });
    std::vector<int> sizes;
    for (int i = 1; i < argc; ++i)
        sizes.push_back(std::atoi(argv[i]));
    if (sizes.empty())
        sizes = {500, 5000};
    // std::atoi gives 0 for text that is not a number, so such an argument, like any size below 1
    // or any failed run, ends the program with 1.
    for (int assets : sizes)
        if (assets <= 0 || !Run(assets))
            return 1;
    return 0;
}
