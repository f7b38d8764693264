/*
 * Turns database failure texts into plain explanations by searching a fixed table of substrings.
 * It also installs sinks that show failures and notices in message boxes. The failure sink shows
 * the plain words when a table entry matches, and otherwise shows the database's own text.
 */
#include "failuremessages.h"

#include "failure.h"
#include "messagebox.h"
#include "trace.h"

namespace {

struct Cause {
    const char* technical; // what the database says, in any case
    const char* plain;
};

// Entries are tried in table order and the first hit wins. Two entries give the same plain text
// for the two ways a full disk is worded.
const Cause kCauses[] = {
    {"readonly database",
     "The register is open for reading only, so nothing can be saved in it: the file or its folder may not be "
     "written, or the register was opened for reading.\n\nNothing was saved. To make changes, ask for write "
     "access to the register's file and folder, then start Tamberly again."},
    {"database is locked",
     "The register is locked by another program that is writing to it.\n\nNothing was saved. Wait a moment and "
     "try again."},
    {"disk is full",
     "The disk that holds the register is full.\n\nNothing was saved. Free some space on it and try again."},
    {"not enough space on the disk",
     "The disk that holds the register is full.\n\nNothing was saved. Free some space on it and try again."},
    {"disk image is malformed",
     "The register file is damaged.\n\nStop using it and put back the latest copy of it (tamberly-db backup "
     "makes one)."},
    {"file is not a database",
     "The file opened as the register is not a register, or is damaged.\n\nStart Tamberly from the folder that "
     "holds your register, or put back the latest copy of it."},
    {"unable to open database file",
     "The register cannot be found or opened.\n\nStart Tamberly from the folder that holds your register "
     "(VELMOR.adb), or make a new one with tamberly-db create."},
};

} // namespace

QString PlainFailureText(const std::string& technical)
{
    const QString text = QString::fromStdString(technical);
    for (const Cause& cause : kCauses)
        if (text.contains(QLatin1String(cause.technical), Qt::CaseInsensitive))
            return cause.plain;
    return {};
}

FailureSink MessageBoxFailureSink()
{
    return [](const std::string& message) {
        QString shown = PlainFailureText(message);
        // The raw message is traced only when plain words replace it; an unmatched message is
        // shown exactly as it is.
        if (shown.isEmpty())
            shown = QString::fromStdString(message);
        else
            Trace(" Failure shown in plain words: %s \n ", message.c_str());
        ShowMessage(shown, {}, MessageButtons::Ok, MessageIcon::Warning);
    };
}

void ShowFailuresInMessageBoxes()
{
    SetFailureSink(MessageBoxFailureSink());
    SetNoticeSink([](const std::string& message) {
        ShowMessage(QString::fromStdString(message), {}, MessageButtons::Ok, MessageIcon::Information);
    });
}
