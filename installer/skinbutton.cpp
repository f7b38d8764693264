/*
 * Draws a push button itself in paintEvent, using a gradient face chosen from its pressed and
 * hover states. Enter and leave events set highlighted_ and schedule a repaint, so the next paint
 * shows the lit face. Return and Enter become click() before the base class sees them.
 */
#include "skinbutton.h"

#include <QEnterEvent>
#include <QKeyEvent>
#include <QLinearGradient>
#include <QPainter>

namespace quorrel {

namespace {

const QColor kCaptionColour(200, 255, 255);

struct Face {
    QColor top;
    QColor bottom;
    QColor rim;
    double rimWidth;
};

// Pressed wins over highlighted, so a button held down under the pointer shows the dark face; both
// active faces get the bright two-pixel rim.
Face FaceFor(bool down, bool highlighted)
{
    if (down)
        return {QColor(30, 56, 90), QColor(52, 90, 132), QColor(200, 255, 255), 2};
    if (highlighted)
        return {QColor(104, 162, 214), QColor(58, 104, 152), QColor(200, 255, 255), 2};
    return {QColor(62, 102, 146), QColor(40, 70, 108), QColor(110, 160, 205), 1};
}

} // namespace

CSkinButton::CSkinButton(const char* name, const QString& caption, QWidget* parent) : QPushButton(caption, parent)
{
    setObjectName(name);
    setAutoDefault(false);
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_Hover);
    setIconSize(QSize(32, 32));
}

void CSkinButton::keyPressEvent(QKeyEvent* event)
{
    // A plain push button leaves Enter to its dialog, which would press a default button; the
    // screen has none, and a user who moved the focus ring to a button expects Enter to press it.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && !event->isAutoRepeat()) {
        click();
        return;
    }
    QPushButton::keyPressEvent(event);
}

void CSkinButton::enterEvent(QEnterEvent* event)
{
    SetHighlighted(true);
    QPushButton::enterEvent(event);
}

void CSkinButton::leaveEvent(QEvent* event)
{
    SetHighlighted(false);
    QPushButton::leaveEvent(event);
}

void CSkinButton::SetHighlighted(bool on)
{
    highlighted_ = on;
    update();
}

void CSkinButton::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const Face face = FaceFor(isDown(), highlighted_);
    const QRectF body = QRectF(rect()).adjusted(1, 1, -1, -1);
    // Corners stay at 10 pixels unless the body is under 20 high: a 30-pixel button (body 28) gets
    // 10, a 16-pixel one (body 14) gets 7.
    const double radius = std::min(10.0, body.height() / 2);
    QLinearGradient fill(body.topLeft(), body.bottomLeft());
    fill.setColorAt(0, face.top);
    fill.setColorAt(1, face.bottom);
    p.setPen(QPen(face.rim, face.rimWidth));
    p.setBrush(fill);
    p.drawRoundedRect(body, radius, radius);

    // Each side is capped separately by the body less 4 pixels; with no icon the size is the
    // invalid QSize, which counts as empty, so no icon is painted.
    const QSize size = icon().isNull() ? QSize() : iconSize().boundedTo(body.size().toSize() - QSize(4, 4));
    const bool iconOnly = text().isEmpty();
    const int iconLeft = iconOnly ? (width() - size.width()) / 2 : 10;
    const QRect iconArea(iconLeft, (height() - size.height()) / 2, size.width(), size.height());
    if (!size.isEmpty())
        icon().paint(&p, iconArea);
    if (iconOnly)
        return;
    p.setPen(kCaptionColour);
    p.setFont(font());
    // The caption starts 10 pixels past the icon area: a 32-pixel icon at x 10 ends at x 41, so
    // text begins at 51; without an icon the invalid area ends at x 8 and text begins at 18.
    const QRect captionArea = rect().adjusted(iconArea.right() + 10, 0, -8, 0);
    p.drawText(captionArea, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextShowMnemonic, text());
    if (hasFocus()) {
        p.setPen(QPen(QColor(200, 255, 255, 140), 1, Qt::DotLine));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(body.adjusted(3, 3, -3, -3), radius - 2, radius - 2);
    }
}

} // namespace quorrel
