#include "failuremessages.h"

#include "failure.h"
#include "messagebox.h"

void ShowFailuresInMessageBoxes()
{
    SetFailureSink([](const std::string& message) {
        ShowMessage(QString::fromStdString(message), {}, MessageButtons::Ok, MessageIcon::Warning);
    });
}
