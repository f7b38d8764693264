/*
 * Shows a frameless dialog that is its skin picture: SetSkin stores it, fixes the size and masks
 * out key pixels, and paintEvent draws it. With background dragging on, the press, move and
 * release handlers move the window.
 */
#include "skindialog.h"

#include <QBitmap>
#include <QMouseEvent>
#include <QPainter>
#include <QWindow>

namespace quorrel {

CSkinDialog::CSkinDialog(QWidget* parent) : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint) {}

void CSkinDialog::SetSkin(const QPixmap& picture, const QColor& key)
{
    picture_ = picture;
    setFixedSize(picture.size());
    setMask(picture.createMaskFromColor(key, Qt::MaskInColor));
}

void CSkinDialog::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.drawPixmap(0, 0, picture_);
}

void CSkinDialog::mousePressEvent(QMouseEvent* event)
{
    if (!dragByBackground_ || event->button() != Qt::LeftButton) {
        QDialog::mousePressEvent(event);
        return;
    }
    // The window manager moves the window where it can; elsewhere (no window manager, the
    // offscreen platform) the window follows the pointer itself.
    if (windowHandle() && windowHandle()->startSystemMove())
        return;
    dragging_ = true;
    // Keeps the grabbed point under the pointer: pointer (500,300) on a window at (420,260) gives
    // (80,40), so pointer (510,320) moves it to (430,280).
    grabOffset_ = event->globalPosition().toPoint() - frameGeometry().topLeft();
}

void CSkinDialog::mouseMoveEvent(QMouseEvent* event)
{
    if (dragging_ && (event->buttons() & Qt::LeftButton))
        move(event->globalPosition().toPoint() - grabOffset_);
    else
        QDialog::mouseMoveEvent(event);
}

void CSkinDialog::mouseReleaseEvent(QMouseEvent* event)
{
    dragging_ = false;
    QDialog::mouseReleaseEvent(event);
}

} // namespace quorrel
