#include "failuremessages.h"

#include "failure.h"
#include "messagebox.h"

FailureSink MessageBoxFailureSink()
{
    return [](const std::string& message) {
        ShowMessage(QString::fromStdString(message), {}, MessageButtons::Ok, MessageIcon::Warning);
    };
}

void ShowFailuresInMessageBoxes()
{
    SetFailureSink(MessageBoxFailureSink());
    SetNoticeSink([](const std::string& message) {
        ShowMessage(QString::fromStdString(message), {}, MessageButtons::Ok, MessageIcon::Information);
    });
}
