// The registry-export reader: export files come from a share that login scripts write to. Any
// bytes are read or refused without a crash, and the tree they give keeps every promise of
// registrycheck.h: Windows' depth, keys and values under their own names, every name and text
// UTF-8.

#include "regfile.h"
#include "registrycheck.h"

#include <cstdint>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    RegistryTree tree;
    std::vector<std::string> problems;
    if (ParseRegistryExport(std::string(reinterpret_cast<const char*>(data), size), tree, "fuzz.reg", &problems)) {
        CheckRegistryTree(tree.localMachine);
        CheckRegistryTree(tree.users);
    }
    return 0;
}
