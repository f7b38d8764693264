#pragma once
// CRichTextLayout: the hidden rich-text layout that wrapped cells are set in. It breaks a text into
// lines across a width in a given font, keeps the lines that fit a height, and draws them; the
// caller carries what did not fit over to the next page.

#include <QFont>
#include <QPoint>
#include <QString>
#include <QTextDocument>

#include <functional>

class QPaintDevice;
class QPainter;
class QTextLine;

struct RichTextFit {
    int firstNotFitting = 0; // index into the text of the first character left over; the text's length when all fit
    int usedHeight = 0;      // height of the lines kept
};

class CRichTextLayout {
public:
    CRichTextLayout();

    // Lays `text` out in `font` across `width` pixels, measured for `device` (so that point sizes
    // keep their size at the printer's resolution), and keeps the lines whose bottom lies within
    // `availableHeight`. The first line is always kept, so that a cell always makes progress even
    // on a page too short for it.
    RichTextFit LayOut(QPaintDevice* device, const QString& text, const QFont& font, int width, int availableHeight);

    // Draws the lines kept by the last LayOut, their top-left corner at `topLeft`, in the painter's
    // pen colour; nothing of the lines left over.
    void Draw(QPainter& painter, QPoint topLeft) const;

private:
    // Calls `visit` with each line, its first character and its top, in order, until it returns false.
    void ForEachLine(const std::function<bool(const QTextLine&, int, qreal)>& visit) const;

    QTextDocument document_;
    int kept_ = 0; // lines starting before this character are kept
};
