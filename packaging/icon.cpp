// tamberly-icon FOLDER: draws the program's emblem as the desktop's icons, in the layout of the
// hicolor theme: FOLDER/scalable/apps/tamberly.svg and FOLDER/NxN/apps/tamberly.png for each size.

#include "artwork.h"

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgGenerator>
#include <cstdio>

namespace {

constexpr int kSizes[] = {16, 22, 24, 32, 48, 64, 128, 256};
constexpr int kSvgSize = 64;

// The emblem with a margin of a 32nd of the size, as the window icon has.
void Draw(QPainter& painter, int size)
{
    // At 256 the margin is 8 on each side, leaving a 240 square for the emblem; at 16 it is half a
    // pixel.
    const double margin = size / 32.0;
    DrawEmblem(painter, QRectF(0, 0, size, size).adjusted(margin, margin, -margin, -margin));
}

bool WritePng(const QString& folder, int size)
{
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    // Filled transparent so everything outside the emblem stays see-through in the saved PNG.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    Draw(painter, size);
    painter.end();
    // Both %2 take the size, so 48 gives FOLDER/48x48/apps, which mkpath creates before the save.
    const QString sized = QString("%1/%2x%2/apps").arg(folder).arg(size);
    return QDir().mkpath(sized) && image.save(sized + "/tamberly.png");
}

bool WriteSvg(const QString& folder)
{
    const QString scalable = folder + "/scalable/apps";
    if (!QDir().mkpath(scalable))
        return false;
    QSvgGenerator svg;
    svg.setFileName(scalable + "/tamberly.svg");
    svg.setSize(QSize(kSvgSize, kSvgSize));
    // The view box matches the 64-unit size, so the drawing's coordinates map one to one and the
    // SVG scales from there.
    svg.setViewBox(QRect(0, 0, kSvgSize, kSvgSize));
    svg.setTitle("Tamberly");
    QPainter painter;
    if (!painter.begin(&svg))
        return false;
    Draw(painter, kSvgSize);
    // begin's result is checked and end's is returned, so a failure to produce the SVG reaches
    // main as false.
    return painter.end();
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "Usage: tamberly-icon FOLDER\n");
        return 2;
    }
    // Uses the offscreen platform unless one is already set, so the icons can be drawn with no
    // display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QString folder = QString::fromLocal8Bit(argv[1]);
    // Sizes are written in order; the first failure ends the run with 1, leaving the sizes already
    // written, and a wrong argument count gives 2.
    for (int size : kSizes) {
        if (!WritePng(folder, size)) {
            std::fprintf(stderr, "tamberly-icon: cannot write the %dx%d icon in %s\n", size, size, argv[1]);
            return 1;
        }
    }
    if (!WriteSvg(folder)) {
        std::fprintf(stderr, "tamberly-icon: cannot write the scalable icon in %s\n", argv[1]);
        return 1;
    }
    return 0;
}
