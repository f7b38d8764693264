#pragma once
// GUI tests fail on a Qt warning they did not expect (main_gui.cpp). A test that provokes one on
// purpose says so for as long as the guard lives; it fails when the warning never came.
//
//   const ExpectQtWarning refused("QPainter::begin(): Returned false");

#include <QString>

class ExpectQtWarning {
public:
    explicit ExpectQtWarning(QString start); // a warning that starts with this text
    ~ExpectQtWarning();
    ExpectQtWarning(const ExpectQtWarning&) = delete;
    ExpectQtWarning& operator=(const ExpectQtWarning&) = delete;
};

// True (and counted) when the warning is one a living guard expects.
bool ExpectedQtWarning(const QString& message);
