#pragma once
// CColourLabel: a label with its own text and background colours, showing plain text.

#include <QLabel>

namespace quorrel {

class CColourLabel : public QLabel {
public:
    CColourLabel(const char* name, const QString& text, QWidget* parent);
    void SetColours(const QColor& text, const QColor& background);
    QColor TextColour() const;
    QColor BackgroundColour() const;
};

} // namespace quorrel
