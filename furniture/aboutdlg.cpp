/*
 * Builds the about box: the program icon drawn at 48 pixels beside the bold version line, with one
 * OK button below that accepts the dialog.
 */
#include "aboutdlg.h"

#include "artwork.h"
#include "tamberlyversion.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

CAboutDlg::CAboutDlg(QWidget* parent) : CDialog(parent)
{
    setWindowTitle("About Tamberly");
    auto* icon = new QLabel(this);
    icon->setPixmap(ProgramIcon().pixmap(48, 48));
    auto* text = new QLabel(QString("Tamberly Version ") + kTamberlyVersion, this);
    QFont bold = text->font();
    bold.setBold(true);
    text->setFont(bold);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    // The OK button is registered under ctl::about::Ok, the one control this dialog declares.
    NameControl(buttons->button(QDialogButtonBox::Ok), ctl::about::Ok);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);

    auto* row = new QHBoxLayout;
    row->addWidget(icon);
    row->addSpacing(12);
    // A stretch of 1 gives the text any extra width, so the icon keeps its size when the box
    // widens.
    row->addWidget(text, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(row);
    layout->addWidget(buttons);
}
