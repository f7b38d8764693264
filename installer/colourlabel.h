#pragma once
// CColourLabel: a label with its own text and background colours, showing plain text.

#include <QLabel>

class CColourLabel : public QLabel {
public:
    CColourLabel(int number, const QString& text, QWidget* parent);
    void SetColours(const QColor& text, const QColor& background);
    QColor TextColour() const;
    QColor BackgroundColour() const;
};
