#pragma once
// The register's pictures, drawn in code so that they fit any font size: window backgrounds
// (whose pure-green surround becomes transparent, see outline.h) and the small picture buttons.

#include <QColor>
#include <QIcon>
#include <QImage>
#include <QPainter>
#include <QRect>
#include <QString>
#include <vector>

namespace palette {
const QColor kOutlineKey(0, 255, 0);
const QColor kHeaderTop(24, 52, 86);
const QColor kHeaderBottom(38, 84, 128);
const QColor kAccent(232, 137, 43);
const QColor kBody(241, 244, 248);
const QColor kPanel(255, 255, 255);
const QColor kPanelBorder(204, 213, 224);
const QColor kToolbar(226, 232, 240);
const QColor kInk(33, 43, 54);
const QColor kMutedInk(92, 106, 122);
} // namespace palette

struct BackgroundLayout {
    QString title;
    QString subtitle;
    int headerHeight = 0;
    std::vector<QRect> panels; // white panels behind groups of controls
    QRect toolbar;             // the band behind the buttons (empty for none)
};

// A rounded window card on the outline key, with a header band carrying the title.
QImage MakeWindowBackground(const QSize& size, const BackgroundLayout& layout);

// The small picture buttons at the top right corner of a caption-less window.
QIcon CloseIcon();
QIcon MinimizeIcon();

// The program's emblem filling `box`: an asset tag on an orange tile. The window icon and the
// desktop's icons (drawn by tamberly-icon) are this picture.
void DrawEmblem(QPainter& p, const QRectF& box);

// The program's emblem (also its window icon).
QIcon ProgramIcon();
