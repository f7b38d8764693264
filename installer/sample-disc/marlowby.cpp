// The sample product's program. Says which version it is; with --wait it stays running until it
// is interrupted (Ctrl+C), so that an upgrade can be tried while it runs.

#include <cstdio>
#include <cstring>
#include <unistd.h>

int main(int argc, char** argv)
{
    std::printf("Marlowby Club Manager %s\n", MARLOWBY_VERSION);
    if (argc > 1 && std::strcmp(argv[1], "--wait") == 0) {
        std::printf("Running; press Ctrl+C to close.\n");
        std::fflush(stdout);
        pause();
    }
    return 0;
}
