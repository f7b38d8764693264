/*
 * Walks a registry tree from its root and reports through Finding each broken promise of
 * registrycheck.h: key depth, keys and values filed under their folded names, and strict UTF-8 in
 * key names, value names and text values. Text values are checked with their zero bytes turned
 * into line breaks.
 */
#include "registrycheck.h"

#include "fuzzsupport.h"
#include "regfile.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace {

bool IsText(uint32_t type)
{
    return type == RegType::kString || type == RegType::kExpandString || type == RegType::kMultiString;
}

// A text value's data, the zero bytes that end it (and part a multi-string's texts) made line
// breaks, so that each text is checked on its own.
std::string TextOf(const RegistryValue& value)
{
    std::string text(value.data.begin(), value.data.end());
    std::replace(text.begin(), text.end(), '\0', '\n');
    return text;
}

} // namespace

void CheckRegistryTree(const RegistryNode& root)
{
    // Each entry is a node and its depth below the root, the root being 0. An explicit stack keeps
    // a deep tree off the call stack.
    std::vector<std::pair<const RegistryNode*, size_t>> pending{{&root, 0}};
    while (!pending.empty()) {
        const auto [node, depth] = pending.back();
        pending.pop_back();
        // The first key reported is one 513 levels below the root.
        if (depth > 512)
            Finding("a key deeper than 512 levels");
        if (!IsStrictUtf8(node->name))
            Finding("a key name is not UTF-8", Shown(node->name));
        for (const auto& [name, value] : node->values) {
            if (FoldRegistryName(value.name) != name)
                Finding("a value filed under another name", Shown(value.name));
            if (!IsStrictUtf8(value.name))
                Finding("a value name is not UTF-8", Shown(value.name));
            if (IsText(value.type) && !IsStrictUtf8(TextOf(value)))
                Finding("a text is not UTF-8", Shown(TextOf(value)));
        }
        for (const auto& [name, child] : node->children) {
            if (!child || FoldRegistryName(child->name) != name)
                Finding("a key filed under another name", Shown(name));
            pending.push_back({child.get(), depth + 1});
        }
    }
}
