// install: the disc's start screen. It reads the disc's Quorrel.ini beside itself, or else in the
// current folder; `--show-config` prints what the screen would read and exits without a window.

#include "installersettings.h"
#include "installseams.h"
#include "mainscreen.h"
#include "programs.h"
#include "startchoice.h"

#include <QApplication>
#include <cstdio>

int main(int argc, char** argv)
{
    using namespace quorrel;
    switch (ChooseStart(std::vector<std::string>(argv + 1, argv + argc))) {
    case StartChoice::ShowConfig: {
        const InstallerSettings settings = ReadInstallerSettings(FindDiscFolder(RunningProgramFolder()));
        if (!settings.problem.empty())
            std::fprintf(stderr, "install: %s\n", settings.problem.c_str());
        std::fputs(ConfigurationReport(settings).c_str(), stdout);
        return 0;
    }
    case StartChoice::Help:
        std::fputs(kInstallUsage, stdout);
        return 0;
    case StartChoice::Screen:
        break;
    }
    // The command line is the installer's own: Qt must not take options such as -platform,
    // -display or -reverse from it, so the application is shown the program's name alone.
    int applicationArguments = 1;
    QApplication app(applicationArguments, argv);
    InstallMessageBoxes();
    CDlg_MainScreen screen;
    screen.exec();
    return 0;
}
