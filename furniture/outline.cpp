/*
 * Turns a picture into a one-bit window mask, setting each pixel by the outline-key test.
 */
#include "outline.h"

bool IsOutlineKey(QRgb pixel) { return qRed(pixel) <= 17 && qBlue(pixel) <= 17 && qGreen(pixel) >= 238; }

QBitmap OutlineFromPicture(const QImage& picture)
{
    const QImage source = picture.convertToFormat(QImage::Format_RGB32);
    QImage mask(source.size(), QImage::Format_MonoLSB);
    // Key pixels take index 0 and read back white; all others take index 1 and read back black.
    mask.setColor(0, qRgb(255, 255, 255));
    mask.setColor(1, qRgb(0, 0, 0));
    for (int y = 0; y < source.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(source.constScanLine(y));
        for (int x = 0; x < source.width(); ++x)
            mask.setPixel(x, y, IsOutlineKey(line[x]) ? 0 : 1);
    }
    return QBitmap::fromImage(mask);
}
