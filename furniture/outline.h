#pragma once
// The outline of a window cut from its background picture.

#include <QBitmap>
#include <QImage>

// True for the colour that is left out of a window: red and blue 17 or less, green 238 or more.
bool IsOutlineKey(QRgb pixel);

// A mask of every pixel of the picture that is not the outline key.
QBitmap OutlineFromPicture(const QImage& picture);
