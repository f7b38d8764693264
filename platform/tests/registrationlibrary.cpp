// A component library for registration tests. Built several times: its registration entries
// return REGISTER_RESULT, or (without it) the library exports no registration entry at all.
// Each entry notes what it did, and from which file, in the file that
// QUORREL_TEST_REGISTRATION_LOG names, so a test sees which copy was registered; with
// LIBRARY_VERSION the note ends with that version, so a test also sees which code ran.
// UNIQUE_SYMBOL gives the library a unique symbol, which keeps the loader from ever unloading
// it; THROWS makes the entries throw something that is not a std::exception.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <dlfcn.h>

#ifdef LIBRARY_VERSION
#define VERSION_NOTE " " LIBRARY_VERSION
#else
#define VERSION_NOTE ""
#endif

#ifdef UNIQUE_SYMBOL
// An exported static inline member of a class template is a unique symbol (STB_GNU_UNIQUE).
template <typename T> struct CallCount {
    static inline int calls = 0;
};
#endif

namespace {

void Note(const char* action)
{
#ifdef UNIQUE_SYMBOL
    ++CallCount<int>::calls;
#endif
    const char* log = std::getenv("QUORREL_TEST_REGISTRATION_LOG");
    Dl_info self{};
    if (!log || !dladdr(reinterpret_cast<void*>(&Note), &self) || !self.dli_fname)
        return;
    if (FILE* file = std::fopen(log, "a")) {
        std::fprintf(file, "%s %s%s\n", action, self.dli_fname, VERSION_NOTE);
        std::fclose(file);
    }
}

#ifdef REGISTER_RESULT
int32_t Result()
{
#ifdef THROWS
    throw 42;
#else
    return REGISTER_RESULT;
#endif
}
#endif

} // namespace

extern "C" {

#ifdef REGISTER_RESULT
__attribute__((visibility("default"))) int32_t DllRegisterServer()
{
    Note("register");
    return Result();
}

__attribute__((visibility("default"))) int32_t DllUnregisterServer()
{
    Note("unregister");
    return Result();
}
#else
__attribute__((visibility("default"))) int32_t SomeOtherEntry() { return 0; }
#endif
}
