#pragma once
// Text blocks: aligned lines such as a page header "date <centre> heading <right> page", split by
// control characters and drawn segment by segment, with dot leaders for index lines.
//
//   0x1F  ends the segment; the next one is centred
//   0x1E  ends the segment; the next one is right-aligned
//   '\n'  ends the segment; the next one starts a new line, left-aligned
//   0x1C  the segment after the one it stands in is preceded by dots (it ends nothing)
//   the same control character twice is that character once, as plain text

#include "devicerect.h"

#include <QChar>
#include <QString>

#include <vector>

class QPainter;

namespace TextBlockCode {
constexpr QChar kCentre{0x1F};
constexpr QChar kRight{0x1E};
constexpr QChar kDotLeader{0x1C};
constexpr QChar kNewLine{0x0A};
} // namespace TextBlockCode

struct TextBlock {
    enum Flag : unsigned {
        kEnsureFits = 0x1,    // break the page first when the block does not fit below the cursor
        kAdvanceCursor = 0x2, // move the cursor below the block
    };

    QString text;
    int format = 0; // Qt alignment and text flags added to every segment's alignment
    int left = 0;
    int top = 0;
    int right = 0;
    int lineHeight = 0; // 0: the unit's body line height
    unsigned flags = 0;
};

struct TextSegment {
    enum class Align { Left, Centre, Right };

    QString text;
    Align align = Align::Left;
    int line = 0;           // counted from 0
    bool dotLeader = false; // fill the gap from the previous segment with dots

    bool operator==(const TextSegment&) const = default;
};

// Splits a block's text into its segments, in order. Empty segments are kept (the drawing skips
// those without a dot leader); there is always at least one segment.
std::vector<TextSegment> SplitTextBlock(const QString& text);

// The number of lines the segments occupy: the last segment's line + 1.
int LineCount(const std::vector<TextSegment>& segments);

// Draws the segments in the painter's current font: line n of the block is the strip
// (left, top + n * lineHeight, right, top + (n + 1) * lineHeight). A dot leader fills the gap
// between the right end of the previous segment's text on the same line (or the strip's left
// edge) and the left end of its own text with as many "." as fit; none when there is no gap.
void DrawTextSegments(QPainter& painter, const std::vector<TextSegment>& segments, int left, int top, int right,
                      int lineHeight, int format);
