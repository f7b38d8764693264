// The network search on a large domain, against the bare inserts of the rows it adds:
//  1. list the domain's computers from its browse list and add them all to an empty register
//     (the code of the search window and `tamberly-db netfind`), names looked up in a table;
//  2. the same Insert statements run bare on plain SQLite, in one transaction;
//  3. the same rows inserted with one prepared statement and bound values, in one transaction;
//  4. apart: looking names up for real, "localhost" through the hosts file, once a computer.
// Usage: bench_netfind [computers]   (default 5000). Times both sides in turns (five rounds) and
// prints the best times and the median ratio.

#include "autopopulate.h"
#include "benchtools.h"
#include "browselist.h"
#include "connectiontext.h"
#include "netfindstatements.h"
#include "registerfile.h"

#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <string>

namespace {

std::string Name(int i)
{
    char name[16];
    std::snprintf(name, sizeof name, "PC%05d", i);
    return name;
}

// The domain's browse list, and the addresses its names resolve to.
std::map<std::string, IPv4Address> WriteDomain(const std::string& path, int computers)
{
    std::map<std::string, IPv4Address> addresses;
    std::ofstream file(path, std::ios::binary);
    for (int i = 1; i <= computers; ++i) {
        const BrowseComputer computer{
            "\\\\" + Name(i), 500, 5, 1, 0x00011003, "Member's laptop, room " + std::to_string(i % 40)};
        file << BrowseListLine(computer) << '\n';
        addresses[Name(i)] = {10, static_cast<uint8_t>(i >> 16), static_cast<uint8_t>(i >> 8), static_cast<uint8_t>(i)};
    }
    return addresses;
}

void FreshRegister(const std::string& path)
{
    std::remove(path.c_str());
    std::remove((path + "-wal").c_str());
    std::remove((path + "-shm").c_str());
    std::string error;
    if (!CreateRegister(path, error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        std::exit(1);
    }
}

// Opened as the data layer opens its connections, with a transaction begun.
sqlite3* OpenForInserts(const std::string& path)
{
    sqlite3* db = OpenPlain(path);
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    return db;
}

void CommitAndClose(sqlite3* db)
{
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close_v2(db);
}

void BareStatements(const std::string& path, const std::vector<FoundComputer>& rows, const std::string& noteDate)
{
    sqlite3* db = OpenForInserts(path);
    for (const FoundComputer& row : rows)
        sqlite3_exec(db, FoundComputerInsert(row, noteDate).c_str(), nullptr, nullptr, nullptr);
    CommitAndClose(db);
}

void PreparedInserts(const std::string& path, const std::vector<FoundComputer>& rows, const std::string& noteDate)
{
    sqlite3* db = OpenForInserts(path);
    sqlite3_stmt* insert = nullptr;
    sqlite3_prepare_v2(db,
                       "INSERT INTO Asset (Description, IP_Address, Net_Name, Asset_Type_ID, Notes, "
                       "Company_Asset_ID, Serial_Number, Department_ID, Person_ID, Supplier_ID, Asset_Status_ID) "
                       "VALUES (?, ?, ?, 1, ?, 'TBA', ' ', 1, 1, 1, 3)",
                       -1, &insert, nullptr);
    for (const FoundComputer& row : rows) {
        const std::string note = AutoPopulateNote(row.netName, noteDate);
        sqlite3_bind_text(insert, 1, row.description.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(insert, 2, row.ipAddress.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(insert, 3, row.netName.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(insert, 4, note.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_step(insert);
        sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);
    CommitAndClose(db);
}

int CountAssets(const std::string& path)
{
    sqlite3* db = nullptr;
    sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* count = nullptr;
    sqlite3_prepare_v2(db, "SELECT count(*) FROM Asset", -1, &count, nullptr);
    sqlite3_step(count);
    const int assets = sqlite3_column_int(count, 0);
    sqlite3_finalize(count);
    sqlite3_close_v2(db);
    return assets;
}

} // namespace

int main(int argc, char** argv)
{
    const int computers = argc > 1 ? std::atoi(argv[1]) : 5000;
    QTemporaryDir dir;
    const std::string folder = dir.path().toStdString();
    const std::string registerPath = folder + "/VELMOR.adb";
    setenv("TAMBERLY_NETWORK_ROOT", folder.c_str(), 1);
    SetNetDiagnosticOutput([](const std::string&) {}); // "Entries enumerated" once a run
    const auto addresses = WriteDomain(folder + "/" + BrowseListFileName("BENCH"), computers);
    const std::string noteDate = NoteDate(CivilDateTime{2026, 12, 16});

    ServerListWatch watch;
    watch.lookUp = [&addresses](const std::string& name, IPv4Address& address) {
        const auto found = addresses.find(name);
        if (found == addresses.end())
            return false;
        address = found->second;
        return true;
    };
    std::vector<FoundComputer> rows;
    const auto fresh = [&] { FreshRegister(registerPath); };
    const auto listAndAdd = [&] {
        rows = ListDomainServers("BENCH", watch).rows;
        CADO ado;
        ado.SetConnection(ConnectionTextFor(registerPath));
        AddFoundComputers(ado, rows, noteDate);
    };
    fresh();
    listAndAdd();
    const int added = CountAssets(registerPath);
    const double listing = BestSeconds(5, [&] { ListDomainServers("BENCH", watch); });
    const Comparison bare = Interleaved(
        5, listAndAdd, [&] { BareStatements(registerPath, rows, noteDate); }, fresh);
    const Comparison prepared = Interleaved(
        5, listAndAdd, [&] { PreparedInserts(registerPath, rows, noteDate); }, fresh);
    IPv4Address address{};
    const double lookUps = BestSeconds(1, [&] {
        for (int i = 0; i < computers; ++i)
            LookUpHostAddress("localhost", address);
    });

    std::printf("domain of %d computers, %d added\n", computers, added);
    std::printf("  listing the browse list alone: %.1f ms\n", listing * 1000);
    PrintComparison("list and add against bare Insert statements", bare);
    PrintComparison("list and add against prepared inserts with bound values", prepared);
    PrintLeftOut("listing the browse list and looking up which computers the register knows");
    std::printf("name resolution, apart: %d lookups of \"localhost\" %.1f ms (%.1f us each)\n", computers,
                lookUps * 1000, lookUps * 1e6 / computers);
    return added == computers ? 0 : 1;
}
