// The synchronisation with the accounts system: a register of N assets and a ledger of N records
// holding the same references, in the same order, against the work it cannot avoid:
//  - reading the ledger file and writing it back (parse and format, as the engine does),
//  - the register's own queries for the same records (the assets, what was agreed, the codes),
//  - logging on to the accounts company, whose password hash is slow on purpose.
// The first synchronisation takes the ledger's values into the register and remembers them; the
// next ones find both sides agreeing and write the ledger back as it is.
// Usage: bench_sync [N...]   (default 500 5000 50000). Prints the best of five runs and the ratios.

#include "accountslink.h"
#include "accountssession.h"
#include "benchtools.h"
#include "classregistration.h"
#include "companyfolder.h"
#include "connectiontext.h"
#include "demoregister.h"
#include "failure.h"
#include "files.h"
#include "settingsstore.h"
#include "transferstatements.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <sqlite3.h>
#include <string>
#include <vector>

namespace {

const char kPassword[] = "bench password";
constexpr int kRuns = 5;

class QuietErrors : public AccountsErrorSink {
public:
    void ShowAccountsError(const std::string& text) override { std::fprintf(stderr, "accounts: %s\n", text.c_str()); }
};

std::string Reference(int i)
{
    char text[16];
    std::snprintf(text, sizeof text, "RSC-%05d", i);
    return text;
}

CsvTable Ledger(int records)
{
    CsvTable ledger;
    ledger.header.assign(std::begin(kLedgerFields), std::end(kLedgerFields));
    for (int i = 1; i <= records; ++i)
        ledger.rows.push_back({Reference(i), "1", "1200.5", "07 March 2004", "SN" + std::to_string(i), "600", "100",
                               "Rowing machine " + std::to_string(i), "", "01 April 2006", "E001", "FIT001"});
    return ledger;
}

// What any synchronisation must do on the ledger's side: read the file and write it back.
void ReadAndWriteLedger(const std::string& company)
{
    std::string text, error;
    CsvTable table;
    const std::string path = company + "/" + kLedgerFile;
    if (!ReadWholeFile(path, text, &error) || !ParseCsv(text, path, table, error) ||
        !WriteFileKeepingMode(path + ".copy", FormatCsv(table), 0644, &error))
        std::fprintf(stderr, "%s\n", error.c_str());
}

// ... and on the register's: the queries for the same records.
void RegisterQueries(const std::string& path)
{
    CADO connection;
    connection.SetConnection(ConnectionTextFor(path));
    ColumnTable columns;
    ResultTable rows;
    for (const std::string& query : {SyncAssetsQuery(), AgreedValuesQuery(), DepartmentCodesQuery(),
                                     EmployeeNumbersQuery(), SupplierAccountsQuery(), SyncAssetsQuery()})
        connection.GetADOData(query, columns, rows);
}

void CopyFile(const std::string& from, const std::string& to)
{
    std::string contents, error;
    if (!ReadWholeFile(from, contents, &error) || !WriteFileReplacing(to, contents, 0644, &error))
        std::fprintf(stderr, "%s\n", error.c_str());
}

// ... and, for the first synchronisation, its writes: each asset's fields and what was agreed,
// as plain prepared statements in one transaction, on a copy of the register.
void RegisterWrites(const std::string& path, int assets)
{
    const std::string copy = path + ".bare";
    CopyFile(path, copy);
    sqlite3* db = OpenPlain(copy);
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    sqlite3_stmt* update = nullptr;
    sqlite3_stmt* agreed = nullptr;
    sqlite3_prepare_v2(db,
                       "UPDATE Asset SET Purchase_Value = ?, Date_Purchased = ?, Serial_Number = ?, "
                       "Current_Value = ?, Department_ID = ?, Description = ?, Last_Devalue = ?, Person_ID = ?, "
                       "Supplier_ID = ? WHERE Asset_ID = ?",
                       -1, &update, nullptr);
    sqlite3_prepare_v2(db, "INSERT INTO Accounts_Agreed VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)", -1, &agreed, nullptr);
    for (int i = 1; i <= assets; ++i) {
        const std::string texts[] = {"1200.5",
                                     "2004-03-07 00:00:00",
                                     "SN" + std::to_string(i),
                                     "600",
                                     "2",
                                     "Rowing machine " + std::to_string(i),
                                     "2006-04-01 00:00:00",
                                     "2",
                                     "2"};
        for (int k = 0; k < 9; ++k) {
            sqlite3_bind_text(update, k + 1, texts[k].c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(agreed, k + 2, texts[k].c_str(), -1, SQLITE_TRANSIENT);
        }
        sqlite3_bind_int(update, 10, i);
        sqlite3_bind_text(agreed, 1, Reference(i).c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_step(update);
        sqlite3_reset(update);
        sqlite3_step(agreed);
        sqlite3_reset(agreed);
    }
    sqlite3_finalize(update);
    sqlite3_finalize(agreed);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close_v2(db);
}

void LogOn(const std::string& company)
{
    AccountsSession session;
    CreateDispatchObject(kAccountsEngineClass, session.engine);
    session.CreateWorkspace();
    session.Connect(company, "manager", kPassword);
    session.Disconnect();
}

bool Run(int assets)
{
    QTemporaryDir dir;
    const std::string folder = dir.path().toStdString();
    const std::string path = folder + "/VELMOR.adb";
    std::string error;
    setenv("TAMBERLY_CLASSES", (folder + "/classes").c_str(), 1);
    setenv("TAMBERLY_KEY_FILE", (folder + "/settings.key").c_str(), 1);
    if (!CreateDemoRegister(path, {assets, "2026-12-16"}, error) ||
        !RegisterClassServer(kAccountsEngineClass, ACCOUNTS_ENGINE, error) ||
        !CreateCompany(folder + "/Books", "Club", {{"manager", kPassword}}, Ledger(assets), error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return false;
    }
    const std::string company = folder + "/Books/Club";
    SettingsStore settings;
    settings.Connect(ConnectionTextFor(path));
    settings.SetSetting("SageLogin", "manager");
    settings.SetSetting("SagePassword", kPassword);
    settings.SetSetting("SageCompany", company);

    QuietErrors errors;
    SyncSummary summary;
    const auto sync = [&] { summary = SyncAccounts(ConnectionTextFor(path), errors); };
    // Each first synchronisation starts from the register and the ledger as they were made.
    const std::string ledgerPath = company + "/" + kLedgerFile;
    CopyFile(path, path + ".made");
    CopyFile(ledgerPath, ledgerPath + ".made");
    const auto restore = [&] {
        CopyFile(path + ".made", path);
        CopyFile(ledgerPath + ".made", ledgerPath);
    };
    const double first = BestSeconds(kRuns, sync, restore);
    const SyncSummary firstSummary = summary;
    const double steady = BestSeconds(kRuns, sync);
    const double ledger = BestSeconds(kRuns, [&] { ReadAndWriteLedger(company); });
    const double queries = BestSeconds(kRuns, [&] { RegisterQueries(path); });
    const double writes = BestSeconds(kRuns, [&] { RegisterWrites(path, assets); });
    const double logOn = BestSeconds(kRuns, [&] { LogOn(company); });
    // The floor of either: the ledger read and written, the register's queries; the first
    // synchronisation also writes every asset. The log-on is the engine's slow password hash.
    const double floor = ledger + queries;
    const double firstFloor = floor + writes;

    std::printf("%d assets, %d ledger records\n", assets, assets);
    std::printf("  first sync: %.1f ms (%s), %.2f us an asset\n", first * 1e3, SyncSummaryText(firstSummary).c_str(),
                first / assets * 1e6);
    std::printf("  next sync:  %.1f ms (%s), %.2f us an asset, %lld records moved over\n", steady * 1e3,
                SyncSummaryText(summary).c_str(), steady / assets * 1e6, summary.recordsVisited);
    std::printf("  floor: ledger read and written %.1f ms + register queries %.1f ms (+ writes %.1f ms for the "
                "first); log-on %.1f ms\n",
                ledger * 1e3, queries * 1e3, writes * 1e3, logOn * 1e3);
    std::printf("  ratio to the floor, the log-on set aside: first %.2f, next %.2f; with the log-on on both sides: "
                "first %.2f, next %.2f\n",
                (first - logOn) / firstFloor, (steady - logOn) / floor, first / (firstFloor + logOn),
                steady / (floor + logOn));
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    SetFailureSink([](const std::string& message) { std::fprintf(stderr, "register: %s\n", message.c_str()); });
    std::vector<int> sizes;
    for (int i = 1; i < argc; ++i)
        sizes.push_back(std::atoi(argv[i]));
    if (sizes.empty())
        sizes = {500, 5000, 50000};
    for (int assets : sizes)
        if (assets <= 0 || !Run(assets))
            return 1;
    return 0;
}
