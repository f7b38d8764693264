#pragma once
// Sizes of the forms are given in dialog units: a quarter of the dialog font's average
// character width across, an eighth of its height down.

#include <QFont>
#include <QRect>

class DialogUnits {
public:
    explicit DialogUnits(const QFont& font);

    int x(int units) const { return units * charWidth_ / 4; }
    int y(int units) const { return units * charHeight_ / 8; }
    QRect rect(int left, int top, int width, int height) const { return QRect(x(left), y(top), x(width), y(height)); }

private:
    int charWidth_;
    int charHeight_;
};
