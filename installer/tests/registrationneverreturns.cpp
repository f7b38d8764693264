// A component library for registration tests whose entries never return, as a library that waits
// for something that never comes.

#include <cstdint>
#include <unistd.h>

extern "C" {

__attribute__((visibility("default"))) int32_t DllRegisterServer()
{
    for (;;)
        pause();
}

__attribute__((visibility("default"))) int32_t DllUnregisterServer() { return DllRegisterServer(); }
}
