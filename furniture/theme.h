#pragma once
// The look of the register's windows: one style sheet and one font.

#include <QFont>
#include <QString>

QString WindowStyleSheet();
// The font the windows are laid out in: their dialog units are measured with it.
QFont DialogFont();
