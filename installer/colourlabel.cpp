/*
 * CColourLabel keeps a FittedText that FitText computes from its text, font, contents size, fit
 * mode and smallest pixel size, and paints those lines itself. Each change that can alter the fit
 * (construction, SetFit, SetText, a resize, a font or contents-rect change) calls Refit. Refit
 * recomputes the lines, puts the full text in the tooltip only when it was elided, and schedules a
 * repaint.
 */
#include "colourlabel.h"

#include <QEvent>
#include <QPainter>

namespace quorrel {

CColourLabel::CColourLabel(const char* name, const QString& text, QWidget* parent) : QLabel(text, parent)
{
    setObjectName(name);
    setAutoFillBackground(true);
    setWordWrap(true);
    setTextFormat(Qt::PlainText); // the disc's configured texts are shown as written, never as markup
    setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    setContentsMargins(6, 0, 6, 0);
    Refit();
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

void CColourLabel::SetFit(TextFit fit, int smallestPixelSize)
{
    fit_ = fit;
    smallestPixelSize_ = smallestPixelSize;
    Refit();
}

void CColourLabel::SetText(const QString& text)
{
    setText(text);
    Refit();
}

void CColourLabel::Refit()
{
    shown_ = FitText(text(), font(), contentsRect().size(), smallestPixelSize_, fit_);
    setToolTip(shown_.elided ? text() : QString());
    update();
}

void CColourLabel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setFont(shown_.font);
    painter.setPen(TextColour());
    const int lineHeight = QFontMetrics(shown_.font).lineSpacing();
    QRect line = contentsRect();
    if (alignment() & Qt::AlignVCenter)
        line.setTop(line.top() + (line.height() - lineHeight * static_cast<int>(shown_.lines.size())) / 2);
    line.setHeight(lineHeight);
    for (const QString& text : shown_.lines) {
        painter.drawText(line, static_cast<int>(alignment() & Qt::AlignHorizontal_Mask) | Qt::AlignVCenter, text);
        line.translate(0, lineHeight);
    }
}

void CColourLabel::resizeEvent(QResizeEvent* event)
{
    QLabel::resizeEvent(event);
    Refit();
}

void CColourLabel::changeEvent(QEvent* event)
{
    QLabel::changeEvent(event);
    // Only a font or margin change alters the fit; every other change is left to QLabel.
    if (event->type() == QEvent::FontChange || event->type() == QEvent::ContentsRectChange)
        Refit();
}

} // namespace quorrel
