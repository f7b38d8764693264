// quorrel-register ENTRY LIBRARY: runs one registration entry of a component library in a
// process of its own, for install's component registration. ENTRY is DllRegisterServer or
// DllUnregisterServer; the exit status is the outcome (registration.h).

#include "registration.h"

#include <cstdio>
#include <string>

int main(int argc, char** argv)
{
    const std::string entry = argc == 3 ? argv[1] : "";
    if (entry != kRegisterEntry && entry != kUnregisterEntry) {
        std::fprintf(stderr, "usage: quorrel-register DllRegisterServer|DllUnregisterServer LIBRARY\n");
        return 64;
    }
    return ExitStatusOf(CallRegistrationEntry(argv[2], entry));
}
