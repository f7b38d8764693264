/*
 * Paints the program's window art with QPainter. MakeWindowBackground fills an image with the
 * outline key colour, clips to a rounded card, fills the body, then draws the header, the toolbar
 * strip and each panel in that order. The header is a gradient with an accent line, the emblem, a
 * bold title and a lighter subtitle. DrawEmblem draws a tag on an accent square and serves both
 * the header and ProgramIcon. RoundGlyph makes the 64-pixel circles behind the close and minimise
 * icons.
 */
#include "artwork.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace {

constexpr int kCornerRadius = 16;

void DrawHeader(QPainter& p, const QSize& size, const BackgroundLayout& layout)
{
    QLinearGradient header(0, 0, 0, layout.headerHeight);
    header.setColorAt(0, palette::kHeaderTop);
    header.setColorAt(1, palette::kHeaderBottom);
    p.fillRect(QRect(0, 0, size.width(), layout.headerHeight), header);
    p.fillRect(QRect(0, layout.headerHeight, size.width(), 3), palette::kAccent);

    // The emblem is 60% of the header height, set 30% of that height in from the left and centred
    // vertically. For a 50-pixel header it is 30 pixels square at x 15, y 10.
    const int emblem = layout.headerHeight * 6 / 10;
    const QRectF emblemBox(layout.headerHeight * 0.3, (layout.headerHeight - emblem) / 2.0, emblem, emblem);
    DrawEmblem(p, emblemBox);

    p.setRenderHint(QPainter::TextAntialiasing, true);
    QFont titleFont("DejaVu Sans");
    // The title is 42% and the subtitle 30% of the header height, never below 10 and 8 pixels. A
    // 50-pixel header gives 21 and 15.
    titleFont.setPixelSize(qMax(10, layout.headerHeight * 42 / 100));
    titleFont.setBold(true);
    p.setFont(titleFont);
    p.setPen(Qt::white);
    const int textLeft = static_cast<int>(emblemBox.right()) + layout.headerHeight / 3;
    const QRect textRect(textLeft, 0, size.width() / 2, layout.headerHeight);
    p.drawText(textRect, Qt::AlignVCenter | Qt::AlignLeft, layout.title);
    const int titleWidth = QFontMetrics(titleFont).horizontalAdvance(layout.title);
    QFont subtitleFont = titleFont;
    subtitleFont.setBold(false);
    subtitleFont.setPixelSize(qMax(8, layout.headerHeight * 30 / 100));
    p.setFont(subtitleFont);
    p.setPen(QColor(196, 214, 234));
    // The subtitle starts after the measured title width plus a third of the header height, one
    // pixel lower, inside the same half-width text box.
    p.drawText(textRect.translated(titleWidth + layout.headerHeight / 3, 1), Qt::AlignVCenter | Qt::AlignLeft,
               layout.subtitle);
}

QPixmap RoundGlyph(const QColor& fill, bool cross)
{
    QPixmap pixmap(64, 64);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(Qt::NoPen);
    p.setBrush(fill);
    // The circle is inset 4 pixels so the antialiased edge stays inside the 64-pixel pixmap.
    p.drawEllipse(QRectF(4, 4, 56, 56));
    p.setPen(QPen(Qt::white, 7, Qt::SolidLine, Qt::RoundCap));
    if (cross) {
        p.drawLine(QPointF(22, 22), QPointF(42, 42));
        p.drawLine(QPointF(42, 22), QPointF(22, 42));
    } else {
        p.drawLine(QPointF(20, 34), QPointF(44, 34));
    }
    return pixmap;
}

} // namespace

QImage MakeWindowBackground(const QSize& size, const BackgroundLayout& layout)
{
    QImage image(size, QImage::Format_RGB32);
    // Every pixel outside the rounded card keeps the key colour, because the clip below stops any
    // later fill from reaching it.
    image.fill(palette::kOutlineKey);
    QPainter p(&image);

    // The outline is painted without smoothing: a blended edge pixel would show as a green fringe.
    QPainterPath card;
    card.addRoundedRect(QRectF(0, 0, size.width(), size.height()), kCornerRadius, kCornerRadius);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setClipPath(card);
    p.fillRect(image.rect(), palette::kBody);
    DrawHeader(p, size, layout);

    // Smoothing is turned back on only after the header. The card clip still holds, so the toolbar
    // and panels cannot spill past the corners.
    p.setRenderHint(QPainter::Antialiasing, true);
    if (!layout.toolbar.isEmpty())
        p.fillRect(layout.toolbar, palette::kToolbar);
    p.setPen(QPen(palette::kPanelBorder, 1));
    p.setBrush(palette::kPanel);
    for (const QRect& panel : layout.panels)
        p.drawRoundedRect(QRectF(panel).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
    p.setClipping(false);
    return image;
}

void DrawEmblem(QPainter& p, const QRectF& box)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(Qt::NoPen);
    p.setBrush(palette::kAccent);
    p.drawRoundedRect(box, box.width() * 0.22, box.width() * 0.22);
    // A luggage-style asset tag: a rounded card with a punched hole and two lines of text.
    const QRectF tag = box.adjusted(box.width() * 0.2, box.height() * 0.26, -box.width() * 0.2, -box.height() * 0.2);
    p.setBrush(Qt::white);
    p.drawRoundedRect(tag, box.width() * 0.05, box.width() * 0.05);
    p.setBrush(palette::kAccent);
    const double hole = box.width() * 0.11;
    // The hole sits 1.6 hole widths in from the tag's left edge. The two text lines start at 3
    // hole widths, and the second line stops 1.5 hole widths short of the first.
    p.drawEllipse(QPointF(tag.left() + hole * 1.6, tag.center().y()), hole / 2, hole / 2);
    p.setPen(QPen(palette::kHeaderTop, qMax(1.0, box.height() * 0.06), Qt::SolidLine, Qt::RoundCap));
    const double x0 = tag.left() + hole * 3, x1 = tag.right() - hole;
    p.drawLine(QPointF(x0, tag.top() + tag.height() * 0.35), QPointF(x1, tag.top() + tag.height() * 0.35));
    p.drawLine(QPointF(x0, tag.top() + tag.height() * 0.68), QPointF(x1 - hole * 1.5, tag.top() + tag.height() * 0.68));
    p.restore();
}

QIcon CloseIcon() { return QIcon(RoundGlyph(QColor(200, 64, 56), true)); }
QIcon MinimizeIcon() { return QIcon(RoundGlyph(QColor(120, 134, 150), false)); }

QIcon ProgramIcon()
{
    QPixmap pixmap(64, 64);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    DrawEmblem(p, QRectF(2, 2, 60, 60));
    return QIcon(pixmap);
}
