#pragma once
// Fitting a text into a fixed box, as the screen's labels need: a configured text may be of any
// length, and a label never shows a line cut in half.

#include <QFont>
#include <QSize>
#include <QString>
#include <QStringList>

namespace quorrel {

enum class TextFit {
    Wrap,    // as many whole lines as the box holds, broken between words where possible
    OneLine, // one line, whose end always shows (a status: "... 100% Complete")
};

struct FittedText {
    QFont font;          // the font to draw with: the given one, or a smaller size of it
    QStringList lines;   // the lines to draw, each as wide as the box at most
    bool elided = false; // part of the text is left out ("…"): the whole text belongs in a tooltip
};

// Fits `text` into `box`: in the given font when it fits, else in the largest smaller size, down
// to `smallestPixelSize`, in which it fits; when even that is too large, the text is shortened
// with "…": a wrapped text loses its end (the lines that fit stay whole), a line loses the middle
// of its longest word (a path or a file name), or the middle of the whole line when that is not
// enough.
FittedText FitText(const QString& text, const QFont& font, const QSize& box, int smallestPixelSize, TextFit fit);

} // namespace quorrel
