#pragma once
// The about box: "About Tamberly", "Tamberly Version 1.0" and one OK button.

#include "cdialog.h"

class CAboutDlg : public CDialog {
    Q_OBJECT
public:
    explicit CAboutDlg(QWidget* parent = nullptr);
};
