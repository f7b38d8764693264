// A component library for registration tests. Built three times: its registration entry returns
// REGISTER_RESULT, or (without it) the library exports no registration entry at all.
// Each entry notes what it did, and from which file, in the file that
// QUORREL_TEST_REGISTRATION_LOG names, so a test sees which copy was registered.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <dlfcn.h>

namespace {

void Note(const char* action)
{
    const char* log = std::getenv("QUORREL_TEST_REGISTRATION_LOG");
    Dl_info self{};
    if (!log || !dladdr(reinterpret_cast<void*>(&Note), &self) || !self.dli_fname)
        return;
    if (FILE* file = std::fopen(log, "a")) {
        std::fprintf(file, "%s %s\n", action, self.dli_fname);
        std::fclose(file);
    }
}

} // namespace

extern "C" {

#ifdef REGISTER_RESULT
__attribute__((visibility("default"))) int32_t DllRegisterServer()
{
    Note("register");
    return REGISTER_RESULT;
}

__attribute__((visibility("default"))) int32_t DllUnregisterServer()
{
    Note("unregister");
    return REGISTER_RESULT;
}
#else
__attribute__((visibility("default"))) int32_t SomeOtherEntry() { return 0; }
#endif
}
