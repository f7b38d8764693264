// The audit reading computers live over the network, against the sum of its single fetches:
// 40 computers named by loopback addresses (127.0.0.2 upwards), of which 35 are served by a
// private smbd listening on them and 5 refuse (nothing listens there; an unreachable computer
// on loopback refuses at once instead of timing out). Each served computer lists 60 programs.
//  1. the sum of the 40 single fetches (FetchRemoteRegistry, one after another);
//  2. the whole audit (fetch and write) with one fetch at a time, and with eight at once.
// All traffic stays on the loopback network. Needs root and Samba (as the tests do).
// Usage: bench_live_audit. Prints best-of-three times and the ratios to the sum.

#include "auditrun.h"
#include "benchtools.h"
#include "cado.h"
#include "connectiontext.h"
#include "liveaudit.h"
#include "registerfile.h"
#include "sambaserver.h"

#include <QFile>
#include <QTemporaryDir>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr int kComputers = 40;
constexpr int kRefusing = 5;
constexpr int kPrograms = 60;

std::string Address(int i) { return "127.0.0." + std::to_string(2 + i); }

std::string MakeComputers(const std::string& folder)
{
    const std::string path = folder + "/computers.adb";
    std::string error;
    if (!CreateRegister(path, error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return "";
    }
    CADO connection;
    connection.SetConnection(ConnectionTextFor(path));
    for (int i = 0; i < kComputers; ++i)
        connection.ExecuteSQL("Insert into Asset (Description, Net_Name, Asset_Type_ID) Values ('Club computer', '" +
                              Address(i) + "', 1)");
    return path;
}

} // namespace

int main()
{
    PrivateSambaServer::Options options;
    options.addresses.clear();
    for (int i = 0; i < kComputers - kRefusing; ++i)
        options.addresses.push_back(Address(i));
    const PrivateSambaServer server(options);
    if (!server.Error().empty()) {
        std::fprintf(stderr, "The private Samba server did not start: %s\n", server.Error().c_str());
        return 1;
    }
    const std::string uninstall = "HKLM\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\";
    for (int p = 0; p < kPrograms; ++p) {
        const std::string key = uninstall + "{Program-" + std::to_string(p) + "}";
        server.Registry({"createkey", key});
        server.Registry({"setvalue", key, "DisplayName", "sz", "Club Program " + std::to_string(p) + " (x64)"});
    }

    QTemporaryDir dir;
    const std::string folder = dir.path().toStdString();
    setenv("TAMBERLY_REGISTRY_CACHE", (folder + "/cache").c_str(), 1);
    const std::string empty = MakeComputers(folder);
    if (empty.empty())
        return 1;
    const std::string work = folder + "/VELMOR.adb";
    const auto freshCopy = [&] {
        QFile::remove(QString::fromStdString(work));
        QFile::copy(QString::fromStdString(empty), QString::fromStdString(work));
    };

    LiveAuditSettings settings;
    settings.enabled = true;
    settings.login = {server.User(), server.Workgroup(), server.Password(), server.Port(), 5, "", ""};

    int read = 0;
    const double singles = BestSeconds(3, [&] {
        read = 0;
        for (int i = 0; i < kComputers; ++i)
            read += FetchRemoteRegistry(settings.login, Address(i)).result == FetchResult::Read;
    });
    std::printf("live audit of %d computers (%d refusing), %d programs each\n", kComputers, kRefusing, kPrograms);
    std::printf("  sum of the single fetches  %.1f ms (%d read)\n", singles * 1000, read);
    for (const int parallel : {1, 8}) {
        AuditSummary summary;
        const double audit = BestSeconds(
            3,
            [&] {
                settings.parallel = parallel;
                CADO connection;
                connection.SetConnection(ConnectionTextFor(work));
                AuditRun run(connection);
                const LiveRun live(run, settings);
                run.Start();
                summary = RunToEnd(run);
            },
            freshCopy);
        std::printf("  audit, %d at once          %.1f ms, ratio to the sum %.2f (%d audited, %d unreachable)\n",
                    parallel, audit * 1000, audit / singles, summary.audited, summary.unreachable);
    }
    return 0;
}
