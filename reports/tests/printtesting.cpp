#include "printtesting.h"

#include <QProcess>

std::vector<QString> PdfPages(const QString& file)
{
    QProcess process;
    process.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), file, QStringLiteral("-")});
    if (!process.waitForFinished(60000) || process.exitCode() != 0)
        return {};
    QString text = QString::fromUtf8(process.readAllStandardOutput());
    std::vector<QString> pages;
    for (const QString& page : text.split(QLatin1Char('\f')))
        pages.push_back(page);
    if (!pages.empty() && pages.back().trimmed().isEmpty())
        pages.pop_back(); // pdftotext ends every page, the last one too, with a form feed
    return pages;
}

std::vector<QString> NonEmptyLines(const QString& page)
{
    std::vector<QString> lines;
    for (const QString& line : page.split(QLatin1Char('\n'))) {
        if (!line.trimmed().isEmpty())
            lines.push_back(line.trimmed());
    }
    return lines;
}

QImage PrinterImage(int width, int height)
{
    constexpr int kDotsPerMetreAt600Dpi = 23622; // 600 / 0.0254
    QImage image(width, height, QImage::Format_RGB32);
    image.setDotsPerMeterX(kDotsPerMetreAt600Dpi);
    image.setDotsPerMeterY(kDotsPerMetreAt600Dpi);
    image.fill(Qt::white);
    return image;
}

std::vector<std::pair<int, int>> InkRuns(const QImage& image, int top, int bottom)
{
    std::vector<std::pair<int, int>> runs;
    bool inRun = false;
    for (int x = 0; x < image.width(); ++x) {
        bool ink = false;
        for (int y = std::max(top, 0); y < std::min(bottom, image.height()) && !ink; ++y)
            ink = qGray(image.pixel(x, y)) < 160;
        if (ink && !inRun)
            runs.emplace_back(x, x);
        if (ink)
            runs.back().second = x;
        inRun = ink;
    }
    return runs;
}
