/*
 * Makes a named flat tool button whose role property, "picture", is what the style sheet's
 * QToolButton[role="picture"] rule matches.
 */
#include "picturebutton.h"

#include "cdialog.h"

QToolButton* MakePictureButton(QWidget* parent, ControlId id, const QIcon& icon, const QString& toolTip)
{
    auto* button = new QToolButton(parent);
    NameControl(button, id);
    button->setIcon(icon);
    button->setToolTip(toolTip);
    button->setAutoRaise(true);
    button->setProperty("role", "picture");
    button->setCursor(Qt::PointingHandCursor);
    return button;
}
