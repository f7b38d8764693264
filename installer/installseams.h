#pragma once
// The window side's seams: real message boxes, the modal runner for child windows, and finding
// a control by its name.

#include <QWidget>
#include <functional>

class QDialog;

namespace quorrel {

// Makes ShowMessage (installmessage.h) show a real QMessageBox, through the modal runner, from now on.
void InstallMessageBoxes();

// Every child window is run through here: modally for real, or by a test's runner, which fills
// or answers the window and returns its result (QDialog::Accepted or Rejected).
using ModalRunner = std::function<int(QDialog&)>;
ModalRunner SetModalRunner(ModalRunner runner); // returns the runner it replaces; {} restores exec()
int RunModal(QDialog& dialog);

// The control of `window` whose objectName is ObjectName(control), as a T, or nullptr.
template <typename T = QWidget, typename Control> T* FindControl(const QWidget& window, Control control)
{
    return window.findChild<T*>(ObjectName(control));
}

} // namespace quorrel
