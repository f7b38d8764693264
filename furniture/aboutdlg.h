#pragma once
// The about box: "About Tamberly", "Tamberly Version 1.0" and one OK button.

#include "cdialog.h"

namespace ctl::about {
Q_NAMESPACE
enum Control : int { Ok = 1 };
Q_ENUM_NS(Control)
} // namespace ctl::about

class CAboutDlg : public CDialog {
    Q_OBJECT
public:
    explicit CAboutDlg(QWidget* parent = nullptr);
};
