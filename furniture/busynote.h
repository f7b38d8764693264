#pragma once
// CBusyNote: a small window that says what goes on in the background and offers to cancel it
// (Test Connection). It is shown without blocking its parent, which stays usable; Cancel (or
// closing it) emits `rejected`, on which the owner cancels the work.
//
//   auto* note = new CBusyNote(this, "Test Connection", "Testing the connection to GYM-PC01 ...");
//   connect(note, &QDialog::rejected, this, [task] { task.Cancel(); });
//   note->show();            // and note->close() when the work's result is in
//
// It deletes itself when closed.

#include "cdialog.h"

namespace ctl::busy {
Q_NAMESPACE
enum Control : int { Text = 1000, Cancel = 2 };
Q_ENUM_NS(Control)
} // namespace ctl::busy

class CBusyNote : public CDialog {
    Q_OBJECT
public:
    CBusyNote(QWidget* parent, const QString& caption, const QString& text);
};
