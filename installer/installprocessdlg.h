#pragma once
// CDldInstallProcess (dialog 102): asks before the data-access prerequisites are installed.
// "&Ok" (1) accepts, "&Cancel" (2) rejects; it has no behaviour of its own.

#include <QDialog>

class CDldInstallProcess : public QDialog {
public:
    explicit CDldInstallProcess(QWidget* parent = nullptr);
};

// Shows dialog 102 through the modal runner. True when the user chose OK.
bool ConfirmPrerequisiteInstall(QWidget* parent);
