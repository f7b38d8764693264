#include "printtesting.h"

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
