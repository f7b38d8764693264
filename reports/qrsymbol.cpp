#include "qrsymbol.h"

#include <QPainter>
#include <qrencode.h>

#include <algorithm>
#include <memory>

namespace {

constexpr int kQuietModules = 2;

} // namespace

std::optional<QrSymbol> EncodeQr(const QByteArray& data)
{
    // Byte mode: the tag's UTF-8 as it stands, whatever letters it holds.
    std::unique_ptr<QRcode, decltype(&QRcode_free)> code(
        QRcode_encodeData(static_cast<int>(data.size()), reinterpret_cast<const unsigned char*>(data.constData()), 0,
                          QR_ECLEVEL_M),
        &QRcode_free);
    if (!code)
        return std::nullopt;
    QrSymbol symbol;
    symbol.size = code->width;
    symbol.dark.resize(static_cast<size_t>(code->width) * static_cast<size_t>(code->width));
    for (size_t i = 0; i < symbol.dark.size(); ++i)
        symbol.dark[i] = code->data[i] & 0x1; // bit 0: a dark module
    return symbol;
}

bool DrawQr(QPainter& painter, const QrSymbol& symbol, const QRect& square)
{
    const int modules = symbol.size + 2 * kQuietModules;
    const int module = std::min(square.width(), square.height()) / modules;
    if (module < 1)
        return false;
    const int side = symbol.size * module;
    const QPoint origin(square.left() + (square.width() - side) / 2, square.top() + (square.height() - side) / 2);
    painter.save();
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::black);
    // A run of dark modules in a row is one rectangle: fewer, larger shapes in the PDF.
    for (int y = 0; y < symbol.size; ++y) {
        for (int x = 0; x < symbol.size;) {
            if (!symbol.Dark(x, y)) {
                ++x;
                continue;
            }
            const int start = x;
            while (x < symbol.size && symbol.Dark(x, y))
                ++x;
            painter.drawRect(origin.x() + start * module, origin.y() + y * module, (x - start) * module, module);
        }
    }
    painter.restore();
    return true;
}
