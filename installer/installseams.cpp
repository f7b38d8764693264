#include "installseams.h"

#include "installmessage.h"

#include "screenlook.h"

#include <QDialog>
#include <QGridLayout>
#include <QLabel>
#include <QMessageBox>
#include <QScreen>
#include <algorithm>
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

// A message box breaks a line it finds long (about 500 pixels) wherever it must, so that a
// sentence the text keeps on one line ends in two ragged ones, and it makes a short text's box
// too narrow for its caption. The text's column is made as wide as its widest line (within the
// screen) and wide enough for the caption.
void KeepLinesWhole(QMessageBox& box, const QString& text, const QString& caption)
{
    auto* grid = qobject_cast<QGridLayout*>(box.layout());
    const auto* label = box.findChild<QLabel*>("qt_msgbox_label");
    if (!grid || !label)
        return;
    const QFontMetrics metrics(label->font());
    int widest = 3 * QFontMetrics(box.font()).horizontalAdvance(caption);
    for (const QString& line : text.split('\n'))
        widest = std::max(widest, metrics.horizontalAdvance(line) + 2 * label->margin() + 4);
    if (const QScreen* screen = box.screen())
        widest = std::min(widest, screen->availableGeometry().width() * 3 / 4);
    int row = 0, column = 0, rows = 0, columns = 0;
    grid->getItemPosition(grid->indexOf(label), &row, &column, &rows, &columns);
    grid->addItem(new QSpacerItem(widest, 0, QSizePolicy::Minimum, QSizePolicy::Fixed), grid->rowCount(), column);
}

int ShowMessageBox(const MessageRequest& request)
{
    const bool withCancel = request.buttons == MessageButtons::OkCancel;
    const QString text = QString::fromStdString(request.text);
    const QString caption = QString::fromStdString(request.caption);
    QMessageBox box(BoxIcon(request.icon), caption, text,
                    withCancel ? QMessageBox::Ok | QMessageBox::Cancel : QMessageBox::Ok);
    box.setTextFormat(Qt::PlainText); // texts may hold configured names: never markup
    ApplyScreenLook(box);
    KeepLinesWhole(box, text, caption);
    RunModal(box);
    return box.standardButton(box.clickedButton()) == QMessageBox::Ok ? MessageAnswer::kOk : MessageAnswer::kCancel;
}

} // namespace

void InstallMessageBoxes() { SetMessageHandler(ShowMessageBox); }

ModalRunner SetModalRunner(ModalRunner runner) { return std::exchange(Runner(), std::move(runner)); }

int RunModal(QDialog& dialog) { return Runner() ? Runner()(dialog) : dialog.exec(); }

} // namespace quorrel
