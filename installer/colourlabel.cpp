#include "colourlabel.h"

namespace quorrel {

CColourLabel::CColourLabel(const char* name, const QString& text, QWidget* parent) : QLabel(text, parent)
{
    setObjectName(name);
    setAutoFillBackground(true);
    setWordWrap(true);
    setTextFormat(Qt::PlainText); // the disc's configured texts are shown as written, never as markup
    setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    setContentsMargins(6, 0, 6, 0);
}

void CColourLabel::SetColours(const QColor& text, const QColor& background)
{
    QPalette colours = palette();
    colours.setColor(QPalette::WindowText, text);
    colours.setColor(QPalette::Window, background);
    setPalette(colours);
}

QColor CColourLabel::TextColour() const { return palette().color(QPalette::WindowText); }
QColor CColourLabel::BackgroundColour() const { return palette().color(QPalette::Window); }

} // namespace quorrel
