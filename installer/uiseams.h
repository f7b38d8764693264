#pragma once
// The window side's seams: real message boxes, the modal runner for child windows, and finding
// a control by its number.

#include <functional>

class QDialog;
class QWidget;

// Makes ShowMessage (messagebox.h) show a real QMessageBox, through the modal runner, from now on.
void InstallMessageBoxes();

// Every child window is run through here: modally for real, or by a test's runner, which fills
// or answers the window and returns its result (QDialog::Accepted or Rejected).
using ModalRunner = std::function<int(QDialog&)>;
ModalRunner SetModalRunner(ModalRunner runner); // returns the runner it replaces; {} restores exec()
int RunModal(QDialog& dialog);

// The control whose objectName is its number, or nullptr.
QWidget* ControlByNumber(const QWidget* window, int number);
