#include "installseams.h"

#include "installmessage.h"

#include <QDialog>
#include <QMessageBox>
#include <utility>

namespace quorrel {

namespace {

ModalRunner& Runner()
{
    static ModalRunner runner;
    return runner;
}

QMessageBox::Icon BoxIcon(MessageIcon icon)
{
    switch (icon) {
    case MessageIcon::Information:
        return QMessageBox::Information;
    case MessageIcon::Warning:
        return QMessageBox::Warning;
    case MessageIcon::Error:
        return QMessageBox::Critical;
    }
    return QMessageBox::NoIcon;
}

int ShowMessageBox(const MessageRequest& request)
{
    const bool withCancel = request.buttons == MessageButtons::OkCancel;
    QMessageBox box(BoxIcon(request.icon), QString::fromStdString(request.caption),
                    QString::fromStdString(request.text),
                    withCancel ? QMessageBox::Ok | QMessageBox::Cancel : QMessageBox::Ok);
    box.setTextFormat(Qt::PlainText); // texts may hold configured names: never markup
    RunModal(box);
    return box.standardButton(box.clickedButton()) == QMessageBox::Ok ? MessageAnswer::kOk : MessageAnswer::kCancel;
}

} // namespace

void InstallMessageBoxes() { SetMessageHandler(ShowMessageBox); }

ModalRunner SetModalRunner(ModalRunner runner) { return std::exchange(Runner(), std::move(runner)); }

int RunModal(QDialog& dialog) { return Runner() ? Runner()(dialog) : dialog.exec(); }

} // namespace quorrel
