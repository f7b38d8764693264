// The audit reading computers live over the network, against the sum of its single fetches:
// 40 computers named by loopback addresses (127.0.0.2 upwards), of which 35 are served by a
// private smbd listening on them and 5 do not answer, as computers that are switched off: each
// costs one connect timeout (5 s). Each served computer lists 60 programs.
//  1. the sum of the 40 single fetches (FetchRemoteRegistry, one after another);
//  2. the whole audit (fetch and write) with one fetch at a time, and with eight at once.
// All traffic stays on the loopback network. Needs root and Samba (as the tests do).
// Usage: bench_live_audit. Prints best-of-two times and the ratios to the sum.

#include "auditrun.h"
#include "benchtools.h"
#include "cado.h"
#include "connectiontext.h"
#include "liveaudit.h"
#include "registerfile.h"
#include "sambaserver.h"

#include <QFile>
#include <QTemporaryDir>
#include <arpa/inet.h>
#include <chrono>
#include <cstdio>
#include <memory>
#include <netinet/in.h>
#include <string>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr int kComputers = 40;
constexpr int kSilent = 5;
constexpr int kPrograms = 60;
constexpr int kRuns = 2;

std::string Address(int i) { return "127.0.0." + std::to_string(2 + i); }

// A computer that does not answer: a listening socket whose one-place queue is taken already, so
// that every further attempt to connect is dropped unanswered and times out.
class SilentComputer {
public:
    SilentComputer(const std::string& address, int port)
    {
        sockaddr_in at{};
        at.sin_family = AF_INET;
        at.sin_port = htons(static_cast<uint16_t>(port));
        inet_pton(AF_INET, address.c_str(), &at.sin_addr);
        listening_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        filler_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        const auto* target = reinterpret_cast<const sockaddr*>(&at);
        ok_ = bind(listening_, target, sizeof at) == 0 && listen(listening_, 0) == 0 &&
              connect(filler_, target, sizeof at) == 0;
    }
    ~SilentComputer()
    {
        close(filler_);
        close(listening_);
    }
    SilentComputer(const SilentComputer&) = delete;
    SilentComputer& operator=(const SilentComputer&) = delete;
    bool Ok() const { return ok_; }

private:
    int listening_ = -1;
    int filler_ = -1;
    bool ok_ = false;
};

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
    for (int i = 0; i < kComputers - kSilent; ++i)
        options.addresses.push_back(Address(i));
    const PrivateSambaServer server(options);
    if (!server.Error().empty()) {
        std::fprintf(stderr, "The private Samba server did not start: %s\n", server.Error().c_str());
        return 1;
    }
    std::vector<std::unique_ptr<SilentComputer>> silent;
    for (int i = kComputers - kSilent; i < kComputers; ++i) {
        silent.push_back(std::make_unique<SilentComputer>(Address(i), server.Port()));
        if (!silent.back()->Ok()) {
            std::fprintf(stderr, "%s cannot be made a computer that does not answer\n", Address(i).c_str());
            return 1;
        }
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
    const double singles = BestSeconds(kRuns, [&] {
        read = 0;
        for (int i = 0; i < kComputers; ++i)
            read += FetchRemoteRegistry(settings.login, Address(i)).result == FetchResult::Read;
    });
    std::printf("live audit of %d computers (%d not answering, %d s timeout), %d programs each\n", kComputers, kSilent,
                settings.login.timeoutSeconds, kPrograms);
    std::printf("  sum of the single fetches  %.1f ms (%d read)\n", singles * 1000, read);
    for (const int parallel : {1, 8}) {
        AuditSummary summary;
        const double audit = BestSeconds(
            kRuns,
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
