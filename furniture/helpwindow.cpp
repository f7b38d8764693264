/*
 * Shows the user guide in a resizable window: a text browser opened at the given home page, with
 * Back and Contents buttons driving the browser's history and home page, and Close rejecting the
 * dialog.
 */
#include "helpwindow.h"

#include <QDialogButtonBox>
#include <QPushButton>
#include <QTextBrowser>
#include <QVBoxLayout>

CHelpWindow::CHelpWindow(const QUrl& home, QWidget* parent) : CDialog(parent), browser_(new QTextBrowser(this))
{
    setWindowTitle("Tamberly Help");
    setWindowFlag(Qt::WindowMaximizeButtonHint, true);
    resize(760, 620);
    // Links to outside pages open in the system's browser instead of inside this window.
    browser_->setOpenExternalLinks(true);
    browser_->setSource(home);

    auto* buttons = new QDialogButtonBox(this);
    QPushButton* back = buttons->addButton("&Back", QDialogButtonBox::ActionRole);
    QPushButton* contents = buttons->addButton("C&ontents", QDialogButtonBox::ActionRole);
    buttons->addButton(QDialogButtonBox::Close);
    connect(back, &QPushButton::clicked, browser_, &QTextBrowser::backward);
    connect(contents, &QPushButton::clicked, browser_, &QTextBrowser::home);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(browser_);
    layout->addWidget(buttons);
}
