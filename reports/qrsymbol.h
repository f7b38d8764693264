#pragma once
// QR codes for asset labels, encoded by libqrencode and drawn as dark squares.

#include <QByteArray>
#include <QRect>

#include <optional>
#include <vector>

class QPainter;

struct QrSymbol {
    int size = 0;           // modules across (and down)
    std::vector<bool> dark; // row by row
    bool Dark(int x, int y) const { return dark[static_cast<size_t>(y * size + x)]; }
};

// `data` as a QR code in byte mode, error correction level M; none when it cannot be encoded
// (longer than a QR code holds).
std::optional<QrSymbol> EncodeQr(const QByteArray& data);

// Draws the symbol as large as whole printer pixels a module allow within `square`, with a quiet
// zone of two modules around it, centred. Returns false (nothing drawn) when `square` is too
// small for one pixel a module.
bool DrawQr(QPainter& painter, const QrSymbol& symbol, const QRect& square);
