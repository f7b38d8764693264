// The sample product's component library. Its registration entries say on standard error which
// copy was registered or unregistered, so the upgrade's registration can be watched.

#include <cstdint>
#include <cstdio>
#include <dlfcn.h>

namespace {

void Say(const char* what)
{
    Dl_info self{};
    const char* path = dladdr(reinterpret_cast<void*>(&Say), &self) && self.dli_fname ? self.dli_fname : "MBData.dll";
    std::fprintf(stderr, "MBData %s %s: %s\n", MBDATA_VERSION, what, path);
}

} // namespace

extern "C" {

__attribute__((visibility("default"))) int32_t DllRegisterServer()
{
    Say("registered");
    return 0;
}

__attribute__((visibility("default"))) int32_t DllUnregisterServer()
{
    Say("unregistered");
    return 0;
}

__attribute__((visibility("default"))) const char* MBDataVersion() { return MBDATA_VERSION; }
}
