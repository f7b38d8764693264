#pragma once
// Every child window of the register is shown through RunModal, so that tests can answer it.

#include <functional>

class CDialog;

using ModalHandler = std::function<int(CDialog& dialog)>;

// Initialises the window and shows it modally; returns its result (QDialog::Accepted or Rejected).
// With a handler installed, the handler gets the initialised window instead of the user and
// returns the result.
int RunModal(CDialog& dialog);

// Replaces the modal loop (tests); returns the handler it replaces. An empty handler restores it.
ModalHandler SetModalHandler(ModalHandler handler);
