// The installer's configuration reader against the size of its file:
//  1. CConfigFile::Load of a file with N keys and a lookup of each key, at N/10 and N keys, as
//     time per key: the ratio stays small when the reading is linear (memory caches alone make
//     the larger file a few times slower per key) and grows with N when it is quadratic;
//  2. the same load against a plain pass that only splits the file's bytes into lines;
//  3. ReadInstallerSettings (every value the start screen reads) from that file, against one Load
//     of it: about 1 when the file is read once.
// Usage: bench_configfile [keys]   (default 40000). Prints best-of-three times and the ratios.

#include "benchtools.h"
#include "configfile.h"
#include "installersettings.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>

using namespace quorrel;

namespace {

constexpr int kRuns = 3;

// A disc's file with the usual keys, three upgrade items, and `keys` more entries spread over
// the three sections.
std::string WriteConfiguration(const std::string& folder, int keys)
{
    const std::string path = folder + "/Large" + std::to_string(keys) + ".ini";
    std::ofstream file(path, std::ios::binary);
    const char* sections[] = {"Settings", "Install", "Upgrade"};
    for (int s = 0; s < 3; ++s) {
        file << "[" << sections[s] << "]\n";
        for (int i = s; i < keys; i += 3)
            file << "Key" << i << "=value of key " << i << "\n";
    }
    file << "[Settings]\nTitle=Club\n[Install]\nProjectName=Club\n[Upgrade]\nUpgradePath=upgrade\n"
            "UpgradeItem1=Club.exe/ProgramFiles\nUpgradeItem2=ReadMe.txt/ProgramFiles\n"
            "UpgradeItem3=Club.dll/system32\n";
    return path;
}

double LoadAndLookUp(const std::string& path, int keys)
{
    const char* sections[] = {"Settings", "Install", "Upgrade"};
    return BestSeconds(kRuns, [&] {
        CConfigFile file(path);
        file.Load();
        size_t found = 0;
        for (int i = 0; i < keys; ++i)
            found += file.Lookup(sections[i % 3], "Key" + std::to_string(i), "").size();
        if (found == 0)
            std::fprintf(stderr, "no key found in %s\n", path.c_str());
    });
}

double LoadOnly(const std::string& path)
{
    return BestSeconds(kRuns, [&] {
        CConfigFile file(path);
        if (!file.Load())
            std::fprintf(stderr, "cannot read %s\n", path.c_str());
    });
}

double SplitLines(const std::string& path)
{
    return BestSeconds(kRuns, [&] {
        std::ifstream file(path, std::ios::binary);
        const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        size_t lines = 0;
        for (size_t at = text.find('\n'); at != std::string::npos; at = text.find('\n', at + 1))
            ++lines;
        if (lines == 0)
            std::fprintf(stderr, "no line in %s\n", path.c_str());
    });
}

double ReadSettings(const std::string& folder, const std::string& path)
{
    const std::string start = folder + "/Quorrel.ini";
    std::ofstream(start) << "[Settings]\nUseIni=" << path << "\n";
    return BestSeconds(kRuns, [&] {
        if (ReadInstallerSettings(folder).UpgradeItemCount() != 3)
            std::fprintf(stderr, "the upgrade items were not read\n");
    });
}

} // namespace

int main(int argc, char** argv)
{
    const int keys = argc > 1 ? std::atoi(argv[1]) : 40000;
    char folderName[] = "/tmp/bench_configfile-XXXXXX";
    if (keys < 10 || !mkdtemp(folderName)) {
        std::fprintf(stderr, "usage: bench_configfile [keys of at least 10]\n");
        return 2;
    }
    const std::string folder = folderName;
    setenv("TAMBERLY_REGISTRY_ROOT", folder.c_str(), 1);
    const std::string small = WriteConfiguration(folder, keys / 10);
    const std::string large = WriteConfiguration(folder, keys);

    const double smallLoad = LoadAndLookUp(small, keys / 10);
    const double largeLoad = LoadAndLookUp(large, keys);
    const double smallPerKey = smallLoad / (keys / 10) * 1e6, largePerKey = largeLoad / keys * 1e6;
    std::printf("load and look up every key, time per key: %d keys %.3f us, %d keys %.3f us, ratio %.1f\n", keys / 10,
                smallPerKey, keys, largePerKey, largePerKey / smallPerKey);
    const double split = SplitLines(large);
    std::printf("load and look up, %d keys: %.2f ms, plain line split %.2f ms, ratio %.1f\n", keys, largeLoad * 1e3,
                split * 1e3, largeLoad / split);
    const double settings = ReadSettings(folder, large);
    const double load = LoadOnly(large);
    std::printf("every value the start screen reads, %d keys: %.2f ms, one load %.2f ms, ratio %.1f\n", keys,
                settings * 1e3, load * 1e3, settings / load);

    std::remove(small.c_str());
    std::remove(large.c_str());
    std::remove((folder + "/Quorrel.ini").c_str());
    rmdir(folder.c_str());
    return 0;
}
