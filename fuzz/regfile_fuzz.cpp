// The registry-export reader: export files come from a share that login scripts write to. Any
// bytes are read or refused without a crash, and the tree they give keeps to what Windows allows
// (no key deeper than 512 levels), every key and value filed under its own folded name.

#include "regfile.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

namespace {

[[noreturn]] void Finding(const char* what)
{
    std::fprintf(stderr, "%s\n", what);
    std::abort();
}

void CheckTree(const RegistryNode& root)
{
    std::vector<std::pair<const RegistryNode*, size_t>> pending{{&root, 0}};
    while (!pending.empty()) {
        const auto [node, depth] = pending.back();
        pending.pop_back();
        if (depth > 512)
            Finding("a key deeper than 512 levels");
        for (const auto& [name, value] : node->values)
            if (FoldRegistryName(value.name) != name)
                Finding("a value filed under another name");
        for (const auto& [name, child] : node->children) {
            if (!child || FoldRegistryName(child->name) != name)
                Finding("a key filed under another name");
            pending.push_back({child.get(), depth + 1});
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    RegistryTree tree;
    std::vector<std::string> problems;
    if (ParseRegistryExport(std::string(reinterpret_cast<const char*>(data), size), tree, "fuzz.reg", &problems) ==
        ExportRead::Whole) {
        CheckTree(tree.localMachine);
        CheckTree(tree.users);
    }
    return 0;
}
