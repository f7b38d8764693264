// Tamberly: the asset register. Opens VELMOR.adb in the folder the command line names (see
// startfolder.h), or in the user's register folder.

#include "failuremessages.h"
#include "messagebox.h"
#include "modalrunner.h"
#include "programs.h"
#include "serverlink.h"
#include "startfolder.h"
#include "tamberlydlg.h"
#include "tamberlyversion.h"
#include "uninstallexports.h"
#include "valuetext.h"

#include <QApplication>
#include <QDir>
#include <QLocale>
#include <cstdio>
#include <cstring>
#include <strings.h>
#include <unistd.h>

namespace {

const char kHelp[] = "Usage: Tamberly [FOLDER]\n"
                     "  or:  Tamberly FOLDER/VELMOR.adb\n"
                     "  or:  Tamberly --help | --version\n"
                     "Tamberly, the asset register of a club: its equipment and computers, who holds them, suppliers,\n"
                     "values and safety tests, and a software audit of its computers.\n"
                     "\n"
                     "It opens the register VELMOR.adb in FOLDER, named as the folder or as the register in it. With\n"
                     "no folder it opens the register in the user's data folder ($XDG_DATA_HOME/Tamberly, by default\n"
                     "~/.local/share/Tamberly), making a demo register there on the first start.\n"
                     "\n"
                     "Options:\n"
                     "  --help      show this help and exit\n"
                     "  --version   show the version and exit\n"
                     "Qt's own options, such as -platform and -style, are taken as well.\n"
                     "\n"
                     "Environment:\n"
                     "  XDG_DATA_HOME      where the user's register folder lies (an absolute path)\n"
                     "  TAMBERLY_KEY_FILE  the key that seals settings such as the accounts password\n"
                     "                     (default ~/.config/tamberly/settings.key)\n"
                     "  TAMBERLY_CLASSES   the class registration naming the accounts engine\n"
                     "                     (default ~/.config/tamberly/classes)\n"
                     "  TAMBERLY_TRACE     a file for the trace of every statement (- for standard error)\n";

// The switches with which an installer registers or unregisters a program's automation object.
bool IsRegistrationSwitch(const char* argument)
{
    for (const char* known : {"/Register", "/Unregister", "-RegServer", "-UnregServer", "/RegServer", "/UnregServer",
                              "-Register", "-Unregister"})
        if (strcasecmp(argument, known) == 0)
            return true;
    return false;
}

void UseTheDesktopsDecimalSeparator()
{
    const QString point = QLocale::system().decimalPoint();
    if (point.size() == 1 && point[0].unicode() < 0x80)
        SetDecimalSeparator(static_cast<char>(point[0].unicode()));
}

bool Refuse(const std::string& problem)
{
    std::fprintf(stderr, "%s\n", problem.c_str());
    ShowMessage(QString::fromStdString(problem), {}, MessageButtons::Ok, MessageIcon::Warning);
    return false;
}

// Changes into the register's folder. The user's own register folder gets the demo register on
// the first start, so that there is something to look at.
bool EnterRegisterFolder(const std::string& argument)
{
    const StartFolder start = ChooseStartFolder(argument);
    if (!start.problem.empty())
        return Refuse(start.problem);
    // A folder whose register lies on a server (VELMOR.server) needs no demo.
    if (start.isDefault && access((start.folder + "/" + kRegisterFileName).c_str(), F_OK) != 0 &&
        access((start.folder + "/" + kServerFileName).c_str(), F_OK) != 0) {
        std::string output;
        const bool made = MakeDemoRegister(RunningProgramFolder() + "/tamberly-db", start.folder, output);
        std::fputs(output.c_str(), stdout);
        std::fflush(stdout);
        if (!made)
            return Refuse("Tamberly could not make a demo register in " + start.folder + ":\n" + output);
    }
    if (chdir(start.folder.c_str()) != 0)
        return Refuse("Tamberly cannot open the folder " + start.folder + ".");
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i) {
        if (IsRegistrationSwitch(argv[i])) {
            std::printf("Tamberly has no automation object to register or unregister on this platform.\n");
            return 0;
        }
    }
    if (argc == 2 && std::strcmp(argv[1], "--help") == 0)
        return std::fputs(kHelp, stdout) < 0;
    if (argc == 2 && std::strcmp(argv[1], "--version") == 0)
        return std::printf("Tamberly %s\n", kTamberlyVersion) < 0;
    QApplication app(argc, argv);
    QApplication::setApplicationName("Tamberly");
    // Desktops match the window to its menu entry (and icon) by this name.
    QApplication::setDesktopFileName("org.tamberly.Tamberly");
    SetProgramTitle("Items List");
    ShowFailuresInMessageBoxes();
    UseTheDesktopsDecimalSeparator();
    // Qt has taken its own options out of the arguments by now.
    const QStringList arguments = QApplication::arguments();
    if (!EnterRegisterFolder(arguments.size() > 1 ? arguments[1].toStdString() : ""))
        return 1;
    UseRegistryBesideRegister(QDir::current().absoluteFilePath(kRegisterFileName).toStdString());

    CTamberlyDlg window;
    RunModal(window);
    return 0;
}
