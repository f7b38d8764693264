#pragma once
// The program's user guide, shown in a window of its own.

#include "cdialog.h"

#include <QUrl>

class QTextBrowser;

class CHelpWindow : public CDialog {
    Q_OBJECT
public:
    // `home` is the guide's first page (for example a page in the program's resources).
    explicit CHelpWindow(const QUrl& home, QWidget* parent = nullptr);
    QTextBrowser* browser() const { return browser_; }

private:
    QTextBrowser* browser_;
};
