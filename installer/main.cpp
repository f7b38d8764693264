// install: the disc's start screen. Run from the disc's folder; `--show-config` prints what the
// screen would read and exits without a window.

#include "installersettings.h"
#include "mainscreen.h"
#include "uiseams.h"

#include <QApplication>
#include <cstdio>
#include <cstring>

namespace {

const char* kUsage = "usage: install [--show-config]\n"
                     "  Run from the disc's folder, which holds Quorrel.ini.\n"
                     "  --show-config  print every value the start screen reads, as Key=Value, and exit\n";

} // namespace

int main(int argc, char** argv)
{
    if (argc == 2 && std::strcmp(argv[1], "--show-config") == 0) {
        std::fputs(ConfigurationReport(ReadInstallerSettings()).c_str(), stdout);
        return 0;
    }
    if (argc > 1) {
        const bool help = std::strcmp(argv[1], "--help") == 0;
        if (!help)
            std::fprintf(stderr, "install: unknown option %s\n", argv[1]);
        std::fputs(kUsage, help ? stdout : stderr);
        return help ? 0 : 2;
    }
    QApplication app(argc, argv);
    InstallMessageBoxes();
    CDlg_MainScreen screen;
    screen.exec();
    return 0;
}
