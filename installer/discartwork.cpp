/*
 * Draws the installer's artwork with QPainter at run time: the window background, a rounded panel
 * joined with a disc, and 32-pixel icons. SkinBackground paints the panel, the disc and a maker's
 * line antialiased onto a transparent image, then flattens it to an opaque one in which each
 * mostly transparent pixel takes the colour key, so the window shape can be cut out by that
 * colour. Each icon is a drawing function that IconCanvas runs on a fresh transparent pixmap, and
 * ButtonIcon picks one by number.
 */
#include "discartwork.h"

#include <QConicalGradient>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <functional>

namespace quorrel {

namespace {

const QColor kPanel(35, 61, 96);
const QColor kPanelEdge(120, 170, 215);
const QColor kLightText(200, 255, 255);
constexpr int kIconSize = 32;
const QPointF kDiscCentre(104, 104);
constexpr double kDiscRadius = 92;

QPainterPath PanelOutline()
{
    QPainterPath panel;
    // The disc's top at y 12 rises above the panel's top at y 44, and the union makes one outline
    // of both.
    panel.addRoundedRect(QRectF(12, 44, 608, 430), 30, 30);
    QPainterPath disc;
    disc.addEllipse(kDiscCentre, kDiscRadius, kDiscRadius);
    return panel.united(disc);
}

void DrawPanel(QPainter& p)
{
    const QPainterPath outline = PanelOutline();
    p.fillPath(outline, kPanel);
    // A thin inner rim; the labels sit on the flat panel colour, so nothing is shaded under them.
    p.setPen(QPen(QColor(60, 98, 140), 6));
    // The wide darker stroke under the narrow light one leaves two bands along the edge.
    p.drawPath(outline);
    p.setPen(QPen(kPanelEdge, 3));
    p.drawPath(outline);
    p.setPen(QPen(QColor(90, 130, 170), 1));
    // The divider starts at x 214, clear of the disc's right edge at 196.
    p.drawLine(QPointF(214, 190), QPointF(592, 190));
}

void DrawDisc(QPainter& p)
{
    // Inset 8 pixels from the outline's circle, so a band of panel and rim shows round the disc.
    const double r = kDiscRadius - 8;
    QRadialGradient silver(kDiscCentre, r);
    silver.setColorAt(0.0, QColor(250, 252, 255));
    silver.setColorAt(0.7, QColor(200, 210, 222));
    silver.setColorAt(1.0, QColor(150, 165, 185));
    p.setPen(QPen(QColor(60, 80, 110), 2));
    p.setBrush(silver);
    p.drawEllipse(kDiscCentre, r, r);

    QConicalGradient sheen(kDiscCentre, 30);
    const QColor colours[] = {QColor(255, 120, 120, 90), QColor(255, 240, 120, 90), QColor(120, 255, 160, 90),
                              QColor(120, 200, 255, 90), QColor(200, 130, 255, 90), QColor(255, 120, 120, 90)};
    // Stops fall at 0, 0.2 and so on to 1.0; the first and last colours match, so the sheen wraps
    // round without a seam.
    for (int i = 0; i < 6; ++i)
        sheen.setColorAt(i / 5.0, colours[i]);
    p.setPen(Qt::NoPen);
    p.setBrush(sheen);
    p.drawEllipse(kDiscCentre, r - 2, r - 2);

    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(255, 255, 255, 110), 1));
    // With r at 84 the grooves have radii 40, 49, 58, 67 and 76.
    for (double ring = 40; ring < r - 4; ring += 9)
        p.drawEllipse(kDiscCentre, ring, ring);
    p.setPen(QPen(QColor(120, 135, 155), 2));
    p.setBrush(QColor(225, 232, 240));
    p.drawEllipse(kDiscCentre, 30, 30);
    p.setPen(QPen(QColor(90, 105, 125), 2));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(kDiscCentre, 14, 14);
    // The hole becomes the colour key, so the desktop shows through it.
    p.setCompositionMode(QPainter::CompositionMode_Clear);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::black);
    // Clear gives these pixels alpha 0 whatever the brush colour.
    p.drawEllipse(kDiscCentre, 13, 13);
    // Restored because DrawMaker paints next with this painter.
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);
}

void DrawMaker(QPainter& p)
{
    QFont font("Verdana");
    font.setPixelSize(11);
    font.setItalic(true);
    p.setFont(font);
    p.setPen(QColor(110, 150, 190));
    // Right-aligned to x 592, where the divider line above ends.
    p.drawText(QRectF(420, 196, 172, 14), Qt::AlignRight | Qt::AlignVCenter, "Quorrel Ltd");
}

QPixmap IconCanvas(const std::function<void(QPainter&)>& draw)
{
    QPixmap pixmap(kIconSize, kIconSize);
    // Icons keep real transparency; only the background is flattened to a colour key.
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    draw(p);
    return pixmap;
}

void DrawInstallIcon(QPainter& p)
{
    p.setPen(QPen(QColor(30, 50, 80), 1.5));
    p.setBrush(QColor(170, 190, 215));
    p.drawRoundedRect(QRectF(3, 21, 26, 8), 2, 2);
    QPainterPath arrow;
    arrow.moveTo(12, 2);
    arrow.lineTo(20, 2);
    arrow.lineTo(20, 12);
    arrow.lineTo(26, 12);
    arrow.lineTo(16, 23);
    arrow.lineTo(6, 12);
    arrow.lineTo(12, 12);
    arrow.closeSubpath();
    QLinearGradient green(0, 2, 0, 23);
    green.setColorAt(0, QColor(140, 240, 120));
    green.setColorAt(1, QColor(40, 160, 60));
    p.setPen(QPen(QColor(20, 90, 30), 1.5));
    p.setBrush(green);
    p.drawPath(arrow);
}

void DrawUpgradeIcon(QPainter& p)
{
    const QRectF ring(5, 5, 22, 22);
    QPen pen(QColor(255, 190, 60), 4.5, Qt::SolidLine, Qt::FlatCap);
    p.setPen(pen);
    // Arc angles are in sixteenths of a degree: two 150-degree arcs from 100 and 280 degrees leave
    // 30-degree gaps, near which the arrowheads are drawn.
    p.drawArc(ring, 100 * 16, 150 * 16);
    p.drawArc(ring, 280 * 16, 150 * 16);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 190, 60));
    p.drawPolygon(QPolygonF({QPointF(18, 0), QPointF(24, 6.5), QPointF(16, 10)}));
    p.drawPolygon(QPolygonF({QPointF(14, 32), QPointF(8, 25.5), QPointF(16, 22)}));
}

void DrawCancelIcon(QPainter& p)
{
    QRadialGradient red(QPointF(12, 10), 18);
    red.setColorAt(0, QColor(255, 130, 120));
    red.setColorAt(1, QColor(190, 30, 30));
    p.setPen(QPen(QColor(110, 10, 10), 1.5));
    p.setBrush(red);
    p.drawEllipse(QRectF(2, 2, 28, 28));
    p.setPen(QPen(Qt::white, 4, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(11, 11), QPointF(21, 21));
    p.drawLine(QPointF(21, 11), QPointF(11, 21));
}

void DrawDatabaseIcon(QPainter& p)
{
    p.setPen(QPen(QColor(30, 50, 80), 1.5));
    // Layers are drawn from the bottom up, so each body covers the lid of the layer below and only
    // the top lid shows whole.
    for (int layer = 2; layer >= 0; --layer) {
        const double top = 4 + layer * 8;
        QLinearGradient side(4, 0, 28, 0);
        side.setColorAt(0, QColor(120, 170, 230));
        side.setColorAt(1, QColor(60, 100, 170));
        p.setBrush(side);
        p.drawRect(QRectF(4, top + 4, 24, 8));
        p.drawEllipse(QRectF(4, top + 8, 24, 8));
        p.setBrush(QColor(170, 210, 250));
        p.drawEllipse(QRectF(4, top, 24, 8));
    }
}

} // namespace

QPixmap SkinBackground()
{
    // Drawn smooth on a transparent canvas, then flattened: a pixel at least half covered takes
    // its colour over the rim colour, any other becomes the colour key. So the cut-out outline
    // has no green fringe.
    QImage canvas(kSkinWidth, kSkinHeight, QImage::Format_ARGB32);
    canvas.fill(Qt::transparent);
    QPainter p(&canvas);
    p.setRenderHint(QPainter::Antialiasing);
    DrawPanel(p);
    DrawDisc(p);
    DrawMaker(p);
    p.end();

    QImage flat(kSkinWidth, kSkinHeight, QImage::Format_RGB888);
    flat.fill(kPanelEdge);
    QPainter over(&flat);
    // Drawn over the rim colour, a half-covered edge pixel blends towards the rim, not towards
    // black.
    over.drawImage(0, 0, canvas);
    over.end();
    // Alpha comes from the unflattened canvas: a pixel of alpha 200 keeps its blended colour, one
    // of alpha 100 becomes the key.
    for (int y = 0; y < kSkinHeight; ++y)
        for (int x = 0; x < kSkinWidth; ++x)
            if (qAlpha(canvas.pixel(x, y)) < 128)
                flat.setPixelColor(x, y, kSkinColourKey);
    return QPixmap::fromImage(flat);
}

QIcon ButtonIcon(int number)
{
    // Any other number gives an empty icon.
    switch (number) {
    case 134:
        return QIcon(IconCanvas(DrawInstallIcon));
    case 136:
        return QIcon(IconCanvas(DrawCancelIcon));
    case 137:
        return QIcon(IconCanvas(DrawUpgradeIcon));
    case 141:
        return QIcon(IconCanvas(DrawDatabaseIcon));
    default:
        return QIcon();
    }
}

QIcon CloseGlyph()
{
    return QIcon(IconCanvas([](QPainter& p) {
        // A round-capped cross in the light text colour.
        p.setPen(QPen(kLightText, 3, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(10, 10), QPointF(22, 22));
        p.drawLine(QPointF(22, 10), QPointF(10, 22));
    }));
}

} // namespace quorrel
