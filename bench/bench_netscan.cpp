// The live network search over a /24 of loopback addresses (127.0.1.0 to 127.0.1.255), of which
// 10 are served by private smbd servers sharing one port and the rest refuse the connection:
//  1. the sum of the 10 single srvinfo queries of the answering hosts (one after another);
//  2. the whole search (probes and queries) with 1 and with 64 addresses tried at once;
//  3. the connect attempts alone: the same search on a port nothing listens on, and their share
//     of the whole search.
// All traffic stays on the loopback network. Needs root and Samba (as the tests do).
// Usage: bench_netscan. Prints best-of-three times and the ratios.

#include "benchtools.h"
#include "childprogram.h"
#include "netscan.h"
#include "sambaclient.h"
#include "sambaserver.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr int kServers = 10;
constexpr int kRuns = 3;

std::vector<SambaHost> Hosts()
{
    std::vector<SambaHost> hosts;
    for (int i = 0; i < kServers; ++i)
        hosts.push_back({"127.0.1." + std::to_string(10 + 23 * i), "BENCH-PC" + std::to_string(i), "Bench computer"});
    return hosts;
}

double Search(const ScanSettings& settings, const std::vector<IPv4Address>& addresses, size_t& found)
{
    return BestSeconds(kRuns, [&] { found = ScanForServers(settings, addresses).size(); });
}

} // namespace

int main()
{
    const PrivateSambaNetwork network(Hosts());
    if (!network.Error().empty()) {
        std::fprintf(stderr, "the private Samba servers did not start: %s\n", network.Error().c_str());
        return 1;
    }
    std::vector<IPv4Address> addresses;
    std::string error;
    ParseScanRanges("127.0.1.0/24", addresses, error);
    ScanSettings settings;
    settings.login.user = network.Server(0).User();
    settings.login.password = network.Server(0).Password();
    settings.login.port = network.Port();

    const double single = BestSeconds(kRuns, [&] {
        for (const SambaHost& host : Hosts())
            QueryServerInfo(settings.login, host.address);
    });
    std::printf("%zu addresses, %d servers answering\n", addresses.size(), kServers);
    std::printf("  sum of the single srvinfo queries: %.0f ms\n", single * 1000);
    for (const int parallel : {1, 64}) {
        settings.parallel = parallel;
        size_t found = 0;
        const double whole = Search(settings, addresses, found);
        ScanSettings closed = settings;
        closed.login.port = FreeLoopbackPort();
        size_t none = 0;
        const double connects = Search(closed, addresses, none);
        std::printf("  %2d at once: whole search %.0f ms (%zu found), ratio to the sum %.2f; connect attempts alone "
                    "%.1f ms, %.1f%% of the search\n",
                    parallel, whole * 1000, found, whole / single, connects * 1000, 100 * connects / whole);
    }
    return 0;
}
