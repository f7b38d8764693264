#pragma once
// The start screen's look, shared by every window the installer shows: its colours, and the
// dialogs and boxes dressed in them, so that no window of the installer looks like another
// program's.

#include <QColor>

class QWidget;

namespace quorrel {

inline const QColor kScreenText(200, 255, 255);
inline const QColor kScreenPanel(35, 61, 96);
inline const QColor kStatusPanel(63, 104, 134);
inline const QColor kScreenButton(62, 102, 146);

// Gives `window` the screen's colours: the panel behind everything, the screen's text colour,
// and buttons of the screen's blue.
void ApplyScreenLook(QWidget& window);

} // namespace quorrel
