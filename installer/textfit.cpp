#include "textfit.h"

#include <QFontInfo>
#include <QFontMetrics>
#include <QTextLayout>
#include <algorithm>

namespace quorrel {

namespace {

const QChar kEllipsis(0x2026);

QFont InPixelSize(QFont font, int pixels)
{
    font.setPixelSize(pixels);
    return font;
}

struct Wrapped {
    QStringList lines;
    QList<int> starts; // where each line starts in the text
};

// The text broken into lines no wider than `width`: between words where it can, anywhere where
// a word alone is wider.
Wrapped WrapText(const QString& text, const QFont& font, int width)
{
    QString laidOut = text;
    laidOut.replace('\n', QChar::LineSeparator);
    QTextLayout layout(laidOut, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    Wrapped wrapped;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        wrapped.lines << text.mid(line.textStart(), line.textLength()).trimmed();
        wrapped.starts << line.textStart();
    }
    layout.endLayout();
    return wrapped;
}

int LinesThatFit(const QFont& font, int height) { return std::max(1, height / QFontMetrics(font).lineSpacing()); }

FittedText FitWrapped(const QString& text, const QFont& font, const QSize& box, int smallestPixelSize)
{
    const int largest = QFontInfo(font).pixelSize();
    for (int pixels = largest; pixels >= smallestPixelSize; --pixels) {
        const QFont sized = InPixelSize(font, pixels);
        const Wrapped wrapped = WrapText(text, sized, box.width());
        if (wrapped.lines.size() * QFontMetrics(sized).lineSpacing() <= box.height())
            return {pixels == largest ? font : sized, wrapped.lines, false};
    }
    // Too long even in the smallest size: the lines that fit, the last of them ending in "…".
    const QFont smallest = InPixelSize(font, smallestPixelSize);
    const Wrapped wrapped = WrapText(text, smallest, box.width());
    const int kept = LinesThatFit(smallest, box.height());
    QStringList lines = wrapped.lines.mid(0, kept - 1);
    const QString rest = text.mid(wrapped.starts.value(kept - 1)).simplified();
    lines << QFontMetrics(smallest).elidedText(rest, Qt::ElideRight, box.width());
    return {smallest, lines, true};
}

// The line shortened in the middle of its longest word, so that its start and its end both show;
// in the middle of the whole line when that word alone cannot make room enough.
QString ElideMiddleOfLongestWord(const QString& line, const QFontMetrics& metrics, int width)
{
    const QStringList words = line.split(' ');
    const auto longest = std::max_element(words.begin(), words.end(), [&metrics](const QString& a, const QString& b) {
        return metrics.horizontalAdvance(a) < metrics.horizontalAdvance(b);
    });
    const int room = metrics.horizontalAdvance(*longest) - (metrics.horizontalAdvance(line) - width);
    if (room > metrics.horizontalAdvance(QString(3, kEllipsis))) {
        QStringList shortened = words;
        shortened[static_cast<int>(longest - words.begin())] = metrics.elidedText(*longest, Qt::ElideMiddle, room);
        const QString candidate = shortened.join(' ');
        if (metrics.horizontalAdvance(candidate) <= width)
            return candidate;
    }
    return metrics.elidedText(line, Qt::ElideMiddle, width);
}

FittedText FitOneLine(const QString& text, const QFont& font, const QSize& box, int smallestPixelSize)
{
    const int largest = QFontInfo(font).pixelSize();
    for (int pixels = largest; pixels >= smallestPixelSize; --pixels) {
        const QFont sized = InPixelSize(font, pixels);
        if (QFontMetrics(sized).horizontalAdvance(text) <= box.width())
            return {pixels == largest ? font : sized, {text}, false};
    }
    const QFont smallest = InPixelSize(font, smallestPixelSize);
    return {smallest, {ElideMiddleOfLongestWord(text, QFontMetrics(smallest), box.width())}, true};
}

} // namespace

FittedText FitText(const QString& text, const QFont& font, const QSize& box, int smallestPixelSize, TextFit fit)
{
    if (text.isEmpty())
        return {font, {}, false};
    return fit == TextFit::Wrap ? FitWrapped(text, font, box, smallestPixelSize)
                                : FitOneLine(text, font, box, smallestPixelSize);
}

} // namespace quorrel
