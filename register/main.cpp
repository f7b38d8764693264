// Tamberly: the asset register. Opens VELMOR.adb in the working folder.

#include "failuremessages.h"
#include "messagebox.h"
#include "modalrunner.h"
#include "tamberlydlg.h"
#include "uninstallexports.h"
#include "valuetext.h"

#include <QApplication>
#include <QDir>
#include <QLocale>
#include <cstdio>
#include <cstring>
#include <strings.h>

namespace {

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

} // namespace

int main(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i) {
        if (IsRegistrationSwitch(argv[i])) {
            std::printf("Tamberly has no automation object to register or unregister on this platform.\n");
            return 0;
        }
    }
    QApplication app(argc, argv);
    QApplication::setApplicationName("Tamberly");
    SetProgramTitle("Items List");
    ShowFailuresInMessageBoxes();
    UseTheDesktopsDecimalSeparator();
    UseRegistryBesideRegister(QDir::current().absoluteFilePath("VELMOR.adb").toStdString());

    CTamberlyDlg window;
    RunModal(window);
    return 0;
}
