/*
 * Builds the prerequisite confirmation dialog in the start screen's look and shows it through the
 * replaceable modal runner, so a test can answer it. Its buttons carry the object names "ok" and
 * "cancel", and they accept or reject the dialog.
 */
#include "installprocessdlg.h"

#include "installseams.h"
#include "screenlook.h"
#include "skinbutton.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace quorrel {

namespace {

// The object name lets a test find the button, and the shared minimum size keeps both buttons
// alike whatever their captions.
CSkinButton* NamedButton(ConfirmControl control, const QString& caption, QWidget* parent)
{
    auto* button = new CSkinButton(ObjectName(control), caption, parent);
    button->setMinimumSize(110, 34);
    return button;
}

} // namespace

// Any value other than Ok gives "cancel".
const char* ObjectName(ConfirmControl control) { return control == ConfirmControl::Ok ? "ok" : "cancel"; }

// In the screen's colours and buttons, with a caption but no maximise or minimise button, at the
// size of its text.
CDldInstallProcess::CDldInstallProcess(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName("confirmPrerequisites");
    setWindowTitle("Pre-requisite install");
    setFont(QFont("Trebuchet MS", 10));
    ApplyScreenLook(*this);
    auto* text = new QLabel("The install process is now updating your system for Microsoft Data Access. This may "
                            "require a reboot. If the system requires a reboot then reboot and start install again.",
                            this);
    text->setWordWrap(true);
    // A word-wrapped label would otherwise shrink; about 50 average characters fix the width, and
    // the fixed-size layout then fits the height to the wrapped text.
    text->setMinimumWidth(fontMetrics().averageCharWidth() * 50);
    auto* ok = NamedButton(ConfirmControl::Ok, "&Ok", this);
    auto* cancel = NamedButton(ConfirmControl::Cancel, "&Cancel", this);
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->setContentsMargins(18, 18, 18, 14);
    layout->setSpacing(14);
    layout->addWidget(text);
    layout->addLayout(buttons);
}

bool ConfirmPrerequisiteInstall(QWidget* parent)
{
    CDldInstallProcess dialog(parent);
    // Only OK accepts, and it is also the default on Enter; Cancel, Escape or the close button
    // reject.
    return RunModal(dialog) == QDialog::Accepted;
}

} // namespace quorrel
