#pragma once
// The start screen's artwork, drawn here rather than shipped as pictures: the background
// (picture 132) and the button icons (134 Install, 136 Cancel, 137 Upgrade, 141 MSDE).

#include <QColor>
#include <QIcon>
#include <QPixmap>

namespace quorrel {

// Pure green: every pixel of it in the background is cut out of the window.
inline const QColor kSkinColourKey(0, 255, 0);
inline constexpr int kSkinWidth = 632;
inline constexpr int kSkinHeight = 486;

// The 632 × 486 background: a navy panel and a disc, on the colour key.
QPixmap SkinBackground();

// The icon of artwork number 134, 136, 137 or 141; a null icon for any other number.
QIcon ButtonIcon(int number);

// The cross of the small close button in the top right corner.
QIcon CloseGlyph();

} // namespace quorrel
