/*
 * Copies the window's palette, sets the window, text field, text and button roles to the screen's
 * colours and sets it back; auto-fill then paints the panel colour behind the window.
 */
#include "screenlook.h"

#include <QPalette>
#include <QWidget>

namespace quorrel {

void ApplyScreenLook(QWidget& window)
{
    QPalette colours = window.palette();
    colours.setColor(QPalette::Window, kScreenPanel);
    colours.setColor(QPalette::WindowText, kScreenText);
    colours.setColor(QPalette::Text, kScreenText);
    colours.setColor(QPalette::Base, kScreenPanel);
    colours.setColor(QPalette::Button, kScreenButton);
    colours.setColor(QPalette::ButtonText, kScreenText);
    window.setPalette(colours);
    window.setAutoFillBackground(true);
}

} // namespace quorrel
