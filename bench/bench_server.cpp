// The register on a PostgreSQL server (a private cluster on loopback), against bare libpq:
//  1. the main window's start-up query through CADO, against PQexec of the same translated query
//     reading every value as text;
//  2. one asset's save (SaveAssetChange) on its own, against the same four statements sent bare;
//  3. `tamberly-db copy` of the register to an empty database, against the schema and PostgreSQL's
//     own COPY ... FROM STDIN of the same rows;
//  4. ten connections saving different assets at once, then a count of the writes found;
//  5. `tamberly-db demo` onto an empty database, against the same demo into a register file.
// Usage: bench_server [assets]   (default 100000). Times both sides in turns and prints the best
// times and the median ratio.

#include "assetrecord.h"
#include "assetsave.h"
#include "benchtools.h"
#include "cado.h"
#include "connectiontext.h"
#include "demo.h"
#include "jetdialect.h"
#include "pgserver.h"
#include "registercopy.h"
#include "registerfile.h"
#include "serverschema.h"
#include "valuetext.h"

#include <QDir>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <libpq-fe.h>
#include <regex>
#include <string>
#include <thread>
#include <vector>

namespace {

std::string ServerSql(const std::string& jet)
{
    std::string sql, error;
    if (!TranslateJetSql(jet, sql, error, JetTarget::Server))
        std::fprintf(stderr, "cannot translate: %s\n", error.c_str());
    return sql;
}

// Runs `sql` and reads every value of every row as text, as a bare libpq program would.
long long BareQuery(PGconn* connection, const std::string& sql)
{
    PGresult* result = PQexec(connection, sql.c_str());
    long long bytes = 0;
    const int rows = PQntuples(result), columns = PQnfields(result);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c)
            bytes += PQgetisnull(result, r, c) ? 0 : std::char_traits<char>::length(PQgetvalue(result, r, c));
    PQclear(result);
    return bytes;
}

bool BareCommand(PGconn* connection, const std::string& sql)
{
    PGresult* result = PQexec(connection, sql.c_str());
    const ExecStatusType status = PQresultStatus(result);
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK)
        std::fprintf(stderr, "bare statement failed: %s", PQerrorMessage(connection));
    PQclear(result);
    return status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK;
}

// The asset's own row as the window reads it.
ResultTable LoadAsset(CADO& connection, int assetId)
{
    ColumnTable columns;
    ResultTable row;
    connection.GetADOData(AssetQuery(assetId), columns, row);
    return row;
}

// The form's record of a loaded asset with new notes (the dates and amounts left empty).
AssetRecord ChangedAsset(const ResultTable& loaded, const std::string& notes)
{
    const auto key = [&](AssetColumn column) {
        const std::string text = GetCellText(0, column, loaded);
        return text.empty() ? -1 : TextToInt(text);
    };
    AssetRecord asset;
    asset.tag = GetCellText(0, kAssetTag, loaded);
    asset.description = GetCellText(0, kAssetDescription, loaded);
    asset.serial = GetCellText(0, kAssetSerial, loaded);
    asset.notes = notes;
    asset.departmentKey = key(kAssetDepartment);
    asset.personKey = key(kAssetPerson);
    asset.supplierKey = key(kAssetSupplier);
    asset.typeKey = key(kAssetType);
    asset.statusKey = key(kAssetStatus);
    return asset;
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

double MillisecondsOf(const std::function<void()>& work) { return Seconds(work) * 1000; }

void CompareStartUp(const std::string& uri)
{
    CADO ado;
    ado.SetConnection(ConnectionTextFor(uri));
    PGconn* bare = PQconnectdb(uri.c_str());
    const std::string sql = ServerSql(kAllAssetsQuery);
    const auto product = [&] {
        ColumnTable columns;
        ResultTable rows;
        ado.GetADOData(kAllAssetsQuery, columns, rows);
    };
    PrintComparison("start-up query, CADO against bare PQexec", Interleaved(5, product, [&] { BareQuery(bare, sql); }));
    PrintLeftOut("translating the statement and holding the rows as typed values (a result table)");
    PQfinish(bare);
}

void CompareSave(const std::string& uri, int assetId)
{
    CADO ado;
    ado.SetConnection(ConnectionTextFor(uri));
    PGconn* bare = PQconnectdb(uri.c_str());
    // The bare side saves the next asset: a write to the product's own asset would be, rightly, a
    // change made elsewhere that stops the product's next save.
    const int bareAssetId = assetId + 1;
    const std::string read = ServerSql(AssetQuery(bareAssetId));
    std::vector<double> ours, baseline;
    for (int i = 0; i < 200; ++i) {
        const ResultTable loaded = LoadAsset(ado, assetId);
        const AssetRecord asset = ChangedAsset(loaded, "save " + std::to_string(i));
        const std::string update =
            ServerSql(AssetUpdateStatement(ChangedAsset(LoadAsset(ado, bareAssetId), asset.notes), bareAssetId));
        const auto product = [&] {
            ours.push_back(MillisecondsOf([&] {
                if (SaveAssetChange(ado, asset, assetId, loaded, false) != SaveResult::Saved)
                    std::fprintf(stderr, "save %d not saved\n", i);
            }));
        };
        const auto plain = [&] {
            baseline.push_back(MillisecondsOf([&] {
                BareCommand(bare, "BEGIN");
                BareQuery(bare, read);
                BareCommand(bare, update);
                BareCommand(bare, "COMMIT");
            }));
        };
        // Which goes first alternates, so that neither always follows the other's commit.
        if (i % 2 == 0) {
            product();
            plain();
        } else {
            plain();
            product();
        }
    }
    std::printf("  one save's round trip, median of 200: ours %.2f ms, baseline %.2f ms, ratio %.2f\n", Median(ours),
                Median(baseline), Median(ours) / Median(baseline));
    PrintLeftOut("the register's write lock taken at the transaction's start and comparing the stored row "
                 "with the loaded one");
    PQfinish(bare);
}

// Each table's rows as COPY text, read from a register already on the server.
std::vector<std::pair<std::string, std::string>> CopyTexts(const std::string& uri)
{
    std::vector<std::pair<std::string, std::string>> texts;
    PGconn* connection = PQconnectdb(uri.c_str());
    const std::string schema = RegisterSchemaSql();
    const std::regex table(R"(CREATE TABLE (\w+))");
    for (auto it = std::sregex_iterator(schema.begin(), schema.end(), table); it != std::sregex_iterator(); ++it) {
        const std::string name = (*it)[1];
        PGresult* result = PQexec(connection, ("COPY " + name + " TO STDOUT").c_str());
        PQclear(result);
        std::string text;
        char* buffer = nullptr;
        for (int n; (n = PQgetCopyData(connection, &buffer, 0)) > 0; PQfreemem(buffer))
            text.append(buffer, n);
        while ((result = PQgetResult(connection)))
            PQclear(result);
        texts.emplace_back(name, std::move(text));
    }
    PQfinish(connection);
    return texts;
}

// The schema and every table's rows by COPY ... FROM STDIN, in one transaction.
void BareCopy(const std::string& uri, const std::vector<std::pair<std::string, std::string>>& texts)
{
    PGconn* connection = PQconnectdb(uri.c_str());
    BareCommand(connection, "BEGIN");
    BareCommand(connection, ServerSchemaSql());
    std::string tables; // emptied of the rows the schema puts in, which the copied rows bring again
    for (const auto& [table, text] : texts)
        tables += (tables.empty() ? "" : ", ") + table;
    BareCommand(connection, "TRUNCATE " + tables);
    for (const auto& [table, text] : texts) {
        PQclear(PQexec(connection, ("COPY " + table + " FROM STDIN").c_str()));
        PQputCopyData(connection, text.data(), static_cast<int>(text.size()));
        PQputCopyEnd(connection, nullptr);
        while (PGresult* result = PQgetResult(connection)) {
            if (PQresultStatus(result) != PGRES_COMMAND_OK)
                std::fprintf(stderr, "COPY %s failed: %s", table.c_str(), PQerrorMessage(connection));
            PQclear(result);
        }
    }
    BareCommand(connection, kAdvanceServerKeys);
    BareCommand(connection, "COMMIT");
    PQfinish(connection);
}

void CompareCopy(PrivatePgServer& server, const std::string& file, const std::string& copied)
{
    const std::string target = server.Uri("bench_copy");
    const auto fresh = [&] {
        ServerExec(server.Uri("postgres"), "DROP DATABASE IF EXISTS bench_copy WITH (FORCE)");
        ServerExec(server.Uri("postgres"), "CREATE DATABASE bench_copy");
    };
    const auto texts = CopyTexts(copied);
    const auto product = [&] {
        std::string error;
        if (!CopyRegister(
                file, target, [](const std::string&) {}, error))
            std::fprintf(stderr, "copy failed: %s\n", error.c_str());
    };
    PrintComparison("copy of the register, tamberly-db copy against schema + COPY FROM STDIN",
                    Interleaved(
                        3, product, [&] { BareCopy(target, texts); }, fresh));
    PrintLeftOut("reading the register file, checking that the target is empty, and comparing every "
                 "table's row count and keys on both sides afterwards");
}

// Ten connections each save their own assets at once; every write must be found afterwards.
void ConcurrentSaves(const std::string& uri, int assets)
{
    const int connections = 10, perConnection = 50;
    std::vector<int> saved(connections, 0);
    std::vector<std::thread> threads;
    const double ms = MillisecondsOf([&] {
        for (int c = 0; c < connections; ++c)
            threads.emplace_back([&, c] {
                CADO ado;
                ado.SetConnection(ConnectionTextFor(uri));
                for (int i = 0; i < perConnection; ++i) {
                    const int assetId = 1 + (c * perConnection + i) * 7 % assets;
                    const ResultTable loaded = LoadAsset(ado, assetId);
                    const AssetRecord asset = ChangedAsset(loaded, "written " + std::to_string(assetId));
                    if (SaveAssetChange(ado, asset, assetId, loaded, false) == SaveResult::Saved)
                        ++saved[c];
                }
            });
        for (std::thread& t : threads)
            t.join();
    });
    int reported = 0;
    for (int n : saved)
        reported += n;
    const std::string found =
        ServerScalar(uri, "SELECT count(*) FROM Asset WHERE Notes = 'written ' || Asset_ID::text");
    std::printf("  ten connections saving %d different assets at once: %.0f ms, %d reported saved, %s found "
                "written%s\n",
                connections * perConnection, ms, reported, found.c_str(),
                found == std::to_string(connections * perConnection) ? " (no lost write)" : " (WRITES LOST)");
}

// The whole demo (register and the files beside it) on the server against the same into a file.
void CompareDemo(PrivatePgServer& server, const std::string& folder, int assets)
{
    const std::string target = server.Uri("bench_demo");
    const std::string onServer = folder + "/server-demo", inFile = folder + "/file-demo";
    const auto fresh = [&] {
        ServerExec(server.Uri("postgres"), "DROP DATABASE IF EXISTS bench_demo WITH (FORCE)");
        ServerExec(server.Uri("postgres"), "CREATE DATABASE bench_demo");
        QDir(QString::fromStdString(onServer)).removeRecursively();
        QDir(QString::fromStdString(inFile)).removeRecursively();
        QDir().mkpath(QString::fromStdString(inFile));
    };
    const DemoOptions options{assets, "2026-06-15"};
    const auto quiet = [](const std::string&) {};
    std::string error;
    const auto serverDemo = [&] {
        if (!CreateServerDemo(target, onServer, options, quiet, error))
            std::fprintf(stderr, "demo on the server failed: %s\n", error.c_str());
    };
    const auto fileDemo = [&] {
        if (!CreateDemo(inFile + "/VELMOR.adb", options, quiet, error))
            std::fprintf(stderr, "demo into a file failed: %s\n", error.c_str());
    };
    PrintComparison("demo, tamberly-db demo onto a server against the same demo into a file",
                    Interleaved(3, serverDemo, fileDemo, fresh));
    PrintLeftOut("copying the register made as a file's onto the server (one transaction, through COPY) and "
                 "comparing every table's row count and keys on both sides afterwards");
}

} // namespace

int main(int argc, char** argv)
{
    QTemporaryDir dir;
    int assets = 0;
    const std::string file = MakeBenchRegister(dir.path().toStdString(), argc, argv, 100000, assets);
    if (file.empty())
        return 1;
    PrivatePgServer server;
    if (!server.Error().empty()) {
        std::fprintf(stderr, "the private server did not start: %s\n", server.Error().c_str());
        return 1;
    }
    ServerExec(server.Uri("postgres"), "CREATE DATABASE bench");
    const std::string uri = server.Uri("bench");
    std::string error;
    if (!CopyRegister(
            file, uri, [](const std::string&) {}, error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    std::printf("register on a private PostgreSQL server, %d assets\n", assets);
    CompareStartUp(uri);
    CompareSave(uri, 1 + assets / 2);
    CompareCopy(server, file, uri);
    ConcurrentSaves(uri, assets);
    CompareDemo(server, dir.path().toStdString(), assets);
    return 0;
}
