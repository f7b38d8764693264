/*
 * Turns a block's text into segments and paints them. SplitTextBlock walks the text once, closes a
 * segment at each control character and opens the next through NextSegment. DrawTextSegments then
 * places each segment in its line's strip with QPainter, remembering per line where the previous
 * segment's text ended so that a dot leader can fill from there to its own text. LineCount reads
 * only the last segment's line, since line numbers never go down during the split.
 */
#include "textblock.h"

#include <QFontMetrics>
#include <QPainter>

namespace {

// The four controls of the header, kDotLeader included, so a doubled dot leader is plain text like
// the others.
bool IsControl(QChar c)
{
    return c == TextBlockCode::kCentre || c == TextBlockCode::kRight || c == TextBlockCode::kDotLeader ||
           c == TextBlockCode::kNewLine;
}

// The segment that a control character ending `ended` opens.
TextSegment NextSegment(const TextSegment& ended, QChar control, bool dotLeader)
{
    // Only the line is carried over: text starts empty and alignment starts Left, so a Right
    // segment followed by kNewLine gives a Left segment.
    TextSegment next;
    next.line = ended.line;
    if (control == TextBlockCode::kCentre)
        next.align = TextSegment::Align::Centre;
    else if (control == TextBlockCode::kRight)
        next.align = TextSegment::Align::Right;
    else
        ++next.line;
    next.dotLeader = dotLeader;
    return next;
}

int AlignmentFlag(TextSegment::Align align)
{
    switch (align) {
    case TextSegment::Align::Centre:
        return Qt::AlignHCenter;
    case TextSegment::Align::Right:
        return Qt::AlignRight;
    case TextSegment::Align::Left:
        break;
    }
    // Left adds no horizontal flag, so the caller's format alone places left-aligned text.
    return 0;
}

int TextLeft(TextSegment::Align align, int left, int right, int textWidth)
{
    switch (align) {
    case TextSegment::Align::Centre:
        // Example: left 0, right 100, width 30 gives 35; a text wider than the strip starts left
        // of `left`.
        return left + (right - left - textWidth) / 2;
    case TextSegment::Align::Right:
        return right - textWidth;
    case TextSegment::Align::Left:
        break;
    }
    return left;
}

void DrawDotLeader(QPainter& painter, int from, int to, int top, int bottom, int format)
{
    // Measured in the painter's current font, the same font the segments are measured in.
    const int dotWidth = painter.fontMetrics().horizontalAdvance(QLatin1Char('.'));
    if (dotWidth <= 0 || to <= from)
        return;
    // Only whole dots: a gap of 50 with a 4-wide dot gives 12. The caller's horizontal flags are
    // removed, so the dots sit at the gap's left.
    const QString dots((to - from) / dotWidth, QLatin1Char('.'));
    painter.drawText(QRect(from, top, to - from, bottom - top), format & ~Qt::AlignHorizontal_Mask, dots);
}

} // namespace

std::vector<TextSegment> SplitTextBlock(const QString& text)
{
    std::vector<TextSegment> segments;
    TextSegment current;
    bool dotLeaderPending = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        // A control followed by the same control is kept once as text and both are consumed, so
        // "\n\n" is a literal newline, not an empty line.
        if (!IsControl(c)) {
            current.text += c;
        } else if (i + 1 < text.size() && text[i + 1] == c) {
            current.text += c; // doubled: the character itself
            ++i;
        } else if (c == TextBlockCode::kDotLeader) {
            // Sets a flag only: text after it stays in the current segment, and the flag goes to
            // the segment that the next ending control opens.
            dotLeaderPending = true;
        } else {
            // Kept even when empty, so "\x1Fx" gives an empty Left segment and then a centred "x".
            segments.push_back(current);
            current = NextSegment(current, c, dotLeaderPending);
            dotLeaderPending = false;
        }
    }
    segments.push_back(current);
    return segments;
}

// An empty vector still counts as one line.
int LineCount(const std::vector<TextSegment>& segments) { return segments.empty() ? 1 : segments.back().line + 1; }

void DrawTextSegments(QPainter& painter, const std::vector<TextSegment>& segments, int left, int top, int right,
                      int lineHeight, int format)
{
    const QFontMetrics metrics = painter.fontMetrics();
    int line = 0;
    int previousRight = left;
    for (const TextSegment& segment : segments) {
        // Segments come in line order, so a new line resets the leader's starting point to the
        // strip's left edge.
        if (segment.line != line) {
            line = segment.line;
            previousRight = left;
        }
        // Skipped segments leave previousRight where it was, so a later leader on the line starts
        // after the last drawn text.
        if (segment.text.isEmpty() && !segment.dotLeader)
            continue;
        const int lineTop = top + line * lineHeight;
        const int textWidth = metrics.horizontalAdvance(segment.text);
        const int textLeft = TextLeft(segment.align, left, right, textWidth);
        if (segment.dotLeader)
            DrawDotLeader(painter, previousRight, textLeft, lineTop, lineTop + lineHeight, format);
        // The text is drawn in the whole strip with its alignment flag; the computed textLeft
        // serves only the leader and the next previousRight.
        painter.drawText(QRect(left, lineTop, right - left, lineHeight), format | AlignmentFlag(segment.align),
                         segment.text);
        previousRight = textLeft + textWidth;
    }
}
