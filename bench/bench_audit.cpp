// The audit run over many computers, against a bare load of the rows it writes:
//  1. a first audit of COMPUTERS computers with 150 titles each (3,000 distinct titles) on a
//     register that knows none of them;
//  2. a repeat audit with nothing changed;
//  3. the bare load: the 3,000 titles and the installation rows inserted by prepared statements
//     in one transaction, as a bare SQLite program would.
// The first audit is compared with reading the exports and then the bare load; the repeat audit
// with reading the exports alone (it writes nothing). The reading is also given in MB/s.
// Usage: bench_audit [computers [folder]] [--profile]   (default 1000). Times both sides in turns
// (three rounds) and prints the best times and the median ratio. With a folder the exports are
// written there and left, for bench/read_exports.py to read the same files. With --profile it times
// nothing: after a first audit it runs three repeat audits in ProfiledRepeatAudits and three
// readings in ProfiledReadings, for a profiler to compare the two (see the README).

#include "auditrun.h"
#include "benchtools.h"
#include "cado.h"
#include "connectiontext.h"
#include "registerfile.h"
#include "softwareinventory.h"
#include "uninstallexports.h"

#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace {

constexpr int kTitles = 3000;
constexpr int kTitlesEach = 150;

std::string ComputerName(int i)
{
    char name[16];
    std::snprintf(name, sizeof name, "PC%05d", i);
    return name;
}

std::string TitleName(int t)
{
    char name[96];
    std::snprintf(name, sizeof name, "Club Program %04d (x64) - version %d.%d.%d", t, 1 + t % 9, t % 13, t % 7);
    return name;
}

// Computer i has 150 distinct titles, spread so that every title is on about 50 computers.
int TitleOf(int computer, int k) { return (computer * 37 + k * (kTitles / kTitlesEach)) % kTitles; }

bool Exec(sqlite3* db, const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }

// A new register holding the computers and nothing else; returns its path.
std::string MakeComputers(const std::string& folder, int computers)
{
    const std::string path = folder + "/computers.adb";
    std::string error;
    if (!CreateRegister(path, error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return "";
    }
    sqlite3* db = OpenPlain(path);
    sqlite3_stmt* insert = nullptr;
    Exec(db, "BEGIN");
    sqlite3_prepare_v2(db, "INSERT INTO Asset (Description, Net_Name, Asset_Type_ID) VALUES ('Club computer', ?, 1)",
                       -1, &insert, nullptr);
    for (int i = 0; i < computers; ++i) {
        const std::string name = ComputerName(i);
        sqlite3_bind_text(insert, 1, name.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_step(insert);
        sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);
    Exec(db, "COMMIT");
    Exec(db, "PRAGMA wal_checkpoint(TRUNCATE)");
    sqlite3_close_v2(db);
    return path;
}

// Writes every computer's export; returns the bytes written.
long long MakeExports(const std::string& root, int computers)
{
    long long bytes = 0;
    for (int i = 0; i < computers; ++i) {
        std::vector<UninstallEntry> entries;
        for (int k = 0; k < kTitlesEach; ++k) {
            char key[48];
            std::snprintf(key, sizeof key, "{6F1C%04d-2B7A-4C11-9E1D-00A0C91E%04d}", TitleOf(i, k), i % 10000);
            entries.push_back({key, TitleName(TitleOf(i, k))});
        }
        std::string error;
        WriteUninstallExport(root, ComputerName(i), entries, error);
        bytes += static_cast<long long>(UninstallExport(entries).size());
    }
    return bytes;
}

// The rows the first audit writes, loaded as a bare program would load them.
void BareLoad(const std::string& path, int computers)
{
    sqlite3* db = OpenPlain(path);
    Exec(db, "BEGIN");
    sqlite3_stmt* title = nullptr;
    sqlite3_stmt* installation = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO Master_Software (Description) VALUES (?)", -1, &title, nullptr);
    sqlite3_prepare_v2(db,
                       "INSERT INTO Installed_Software_XRef (Asset_ID, Master_Software_ID, Approved, Description) "
                       "VALUES (?, ?, 'Audit', 'Group Audit')",
                       -1, &installation, nullptr);
    for (int t = 0; t < kTitles; ++t) {
        const std::string name = TitleName(t);
        sqlite3_bind_text(title, 1, name.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_step(title);
        sqlite3_reset(title);
    }
    for (int i = 0; i < computers; ++i) {
        for (int k = 0; k < kTitlesEach; ++k) {
            sqlite3_bind_int(installation, 1, i + 1);
            sqlite3_bind_int(installation, 2, TitleOf(i, k) + 1);
            sqlite3_step(installation);
            sqlite3_reset(installation);
        }
    }
    sqlite3_finalize(title);
    sqlite3_finalize(installation);
    Exec(db, "COMMIT");
    sqlite3_close_v2(db);
}

AuditSummary Audit(const std::string& path)
{
    CADO connection;
    connection.SetConnection(ConnectionTextFor(path));
    return AuditAll(connection);
}

// Kept out of line, so that a profiler can collect each by name.
[[gnu::noinline]] void ProfiledRepeatAudits(const std::string& path)
{
    for (int i = 0; i < 3; ++i)
        Audit(path);
}

[[gnu::noinline]] void ProfiledReadings(const std::function<void()>& reading)
{
    for (int i = 0; i < 3; ++i)
        reading();
}

} // namespace

int main(int argc, char** argv)
{
    const bool profile = argc > 1 && std::string(argv[argc - 1]) == "--profile";
    if (profile)
        --argc;
    const int computers = argc > 1 ? std::atoi(argv[1]) : 1000;
    QTemporaryDir dir;
    const std::string folder = dir.path().toStdString();
    const std::string empty = MakeComputers(folder, computers);
    if (empty.empty())
        return 1;
    const std::string root = argc > 2 ? std::string(argv[2]) : folder + "/registry";
    setenv("TAMBERLY_REGISTRY_ROOT", root.c_str(), 1);
    const long long exportBytes = MakeExports(root, computers);
    const std::string work = folder + "/VELMOR.adb";
    const auto freshCopy = [&] {
        QFile::remove(QString::fromStdString(work));
        QFile::copy(QString::fromStdString(empty), QString::fromStdString(work));
    };

    long long names = 0;
    const auto reading = [&] {
        names = 0;
        CSoftwareInventory inventory;
        for (int i = 0; i < computers; ++i)
            names += inventory.Scan(ComputerName(i)) > 0 ? inventory.Count() : 0;
    };
    if (profile) {
        freshCopy();
        Audit(work);
        ProfiledRepeatAudits(work);
        ProfiledReadings(reading);
        std::printf("profiled: 3 repeat audits and 3 readings of %d computers\n", computers);
        return 0;
    }
    AuditSummary first;
    const Comparison firstAudit = Interleaved(
        3, [&] { first = Audit(work); },
        [&] {
            reading();
            BareLoad(work, computers);
        },
        freshCopy);
    AuditSummary repeat;
    first = Audit(work);
    const Comparison repeatAudit = Interleaved(
        3, [&] { repeat = Audit(work); }, reading);
    sqlite3* db = OpenPlain(work);
    const long long rows = StepThrough(db, "SELECT * FROM Installed_Software_XRef");
    sqlite3_close_v2(db);

    const double mb = exportBytes / 1e6;
    std::printf("audit of %d computers, %d titles each (%d distinct), %lld names read, %lld installation rows\n",
                computers, kTitlesEach, kTitles, names, rows);
    std::printf("  reading the exports (inventory alone): %.1f MB of exports, %.1f MB/s\n", mb,
                mb / repeatAudit.baseline);
    PrintComparison("first audit against reading the exports and the bare load", firstAudit);
    PrintLeftOut("finding each computer's recorded programs and comparing them with its export");
    PrintComparison("repeat audit (nothing changed) against reading the exports alone", repeatAudit);
    PrintLeftOut("reading the register's rows and comparing them with the exports");
    std::printf("  audited: first %d, repeat %d\n", first.audited, repeat.audited);
    return 0;
}
