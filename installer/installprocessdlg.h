#pragma once
// CDldInstallProcess (dialog 102): asks before the data-access prerequisites are installed, in
// the start screen's look. "&Ok" (1) accepts, "&Cancel" (2) rejects; it has no behaviour of its
// own.

#include <QDialog>

namespace quorrel {

// The dialog's buttons, numbered as on form 102; each button's objectName is ObjectName of it.
enum class ConfirmControl : int { Ok = 1, Cancel = 2 };
const char* ObjectName(ConfirmControl control);

class CDldInstallProcess : public QDialog {
public:
    explicit CDldInstallProcess(QWidget* parent = nullptr);
};

// Shows dialog 102 through the modal runner. True when the user chose OK.
bool ConfirmPrerequisiteInstall(QWidget* parent);

} // namespace quorrel
