#pragma once
// The look of the register's windows, in one style sheet.

#include <QString>

QString WindowStyleSheet();
