/*
 * Gives print tests a way to check output: an image set up like a 600 dpi printer page, a scan of
 * which columns of that image hold ink, and a QR reader for PDF pages. InkRuns only reads an
 * image, so it works the same on images drawn by RenderDocument or by a plain QPainter.
 * ScanQrCodes runs two external tools in turn: pdftoppm renders one page to a PNG in a temporary
 * folder, then zbarimg decodes crops of it, one area at a time.
 */
#include "printtesting.h"

#include <QProcess>
#include <QTemporaryDir>

QImage PrinterImage(int width, int height)
{
    constexpr int kDotsPerMetreAt600Dpi = 23622; // 600 / 0.0254
    QImage image(width, height, QImage::Format_RGB32);
    // QPainter takes an image's dots per metre as its resolution, so a 9-point font is drawn at
    // its 600 dpi pixel size here.
    image.setDotsPerMeterX(kDotsPerMetreAt600Dpi);
    image.setDotsPerMeterY(kDotsPerMetreAt600Dpi);
    // The pixels of a newly constructed QImage are uninitialised, so they are filled before
    // anything is drawn.
    image.fill(Qt::white);
    return image;
}

std::vector<std::pair<int, int>> InkRuns(const QImage& image, int top, int bottom)
{
    std::vector<std::pair<int, int>> runs;
    bool inRun = false;
    for (int x = 0; x < image.width(); ++x) {
        bool ink = false;
        // A column counts as inked once any pixel in the clamped rows is darker than grey level
        // 160; the search stops at that pixel. Paler anti-aliased edges are ignored.
        for (int y = std::max(top, 0); y < std::min(bottom, image.height()) && !ink; ++y)
            ink = qGray(image.pixel(x, y)) < 160;
        // A run opens at the first inked column and its end follows the ink; columns 3, 4, 5 and 9
        // inked give (3,5) and (9,9).
        if (ink && !inRun)
            runs.emplace_back(x, x);
        if (ink)
            runs.back().second = x;
        inRun = ink;
    }
    return runs;
}

std::vector<QString> ScanQrCodes(const QString& pdf, int page, const std::vector<QRectF>& areas)
{
    constexpr int kDpi = 300;
    // The folder and the PNG files written into it are removed when the function returns.
    QTemporaryDir folder;
    QProcess render;
    const QString number = QString::number(page);
    // With -singlefile, pdftoppm writes exactly "page.png" with no page suffix; -f and -l both
    // name the one page.
    render.start(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QString::number(kDpi), QStringLiteral("-f"), number,
                                              QStringLiteral("-l"), number, QStringLiteral("-singlefile"),
                                              QStringLiteral("-png"), pdf, folder.filePath(QStringLiteral("page"))});
    render.waitForFinished(60000);
    const QImage image(folder.filePath(QStringLiteral("page.png")));
    std::vector<QString> texts;
    for (const QRectF& area : areas) {
        // At 300 dpi a millimetre is 11.81 pixels; an area 10 mm from the left and 20 mm wide
        // crops from pixel 118 with a width of 236.
        const double pixelsPerMm = kDpi / 25.4;
        const QRect crop(static_cast<int>(area.left() * pixelsPerMm), static_cast<int>(area.top() * pixelsPerMm),
                         static_cast<int>(area.width() * pixelsPerMm), static_cast<int>(area.height() * pixelsPerMm));
        // Every area reuses the same file; this is only possible because each zbarimg run is
        // awaited before the next crop overwrites it.
        const QString file = folder.filePath(QStringLiteral("label.png"));
        image.copy(crop).save(file);
        QProcess scan;
        // -Sdisable turns off all symbologies and -Sqrcode.enable turns QR back on; --raw prints
        // the data with no type prefix.
        scan.start(QStringLiteral("zbarimg"), {QStringLiteral("--raw"), QStringLiteral("-q"),
                                               QStringLiteral("-Sdisable"), QStringLiteral("-Sqrcode.enable"), file});
        scan.waitForFinished(60000);
        texts.push_back(QString::fromUtf8(scan.readAllStandardOutput()).chopped(1)); // its line's end
    }
    return texts;
}
