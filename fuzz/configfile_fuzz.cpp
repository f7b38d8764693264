// libFuzzer target: the installer's configuration reader on any bytes. Besides the sanitizers'
// findings it checks what lookups promise: every entry read lies in the first section of its
// name, and a lookup of its section and key gives its value back.

#include "configfile.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    quorrel::CConfigFile file("fuzz.ini");
    file.LoadText(std::string_view(reinterpret_cast<const char*>(data), size));
    const auto& sections = file.Sections();
    for (size_t s = 0; s < sections.size(); ++s) {
        const int first = file.FindSection(sections[s].name);
        if (first < 0 || static_cast<size_t>(first) > s)
            __builtin_trap();
        if (!sections[s].entries.empty() && static_cast<size_t>(first) != s)
            __builtin_trap();
        for (const auto& entry : sections[s].entries)
            if (file.Lookup(sections[s].name, entry.key, "\x01missing") != entry.value)
                __builtin_trap();
    }
    return 0;
}
