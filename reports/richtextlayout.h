#pragma once
// CRichTextLayout: the text layout that wrapped cells are set in. It breaks a text into lines
// across a width in a given font, keeps the lines that fit a height, and draws them; the caller
// carries what did not fit over to the next page.

#include <QFont>
#include <QPoint>
#include <QString>
#include <QTextLayout>

#include <memory>

class QPaintDevice;
class QPainter;

struct RichTextFit {
    int firstNotFitting = 0; // index into the text of the first character left over; the text's length when all fit
    int usedHeight = 0;      // height of the lines kept
};

class CRichTextLayout {
public:
    // Lays `text` out in `font` across `width` pixels, measured for `device` (so that point sizes
    // keep their size at the printer's resolution), breaking at blanks (anywhere in a word wider
    // than the width) and at line feeds, and keeps the lines whose bottom lies within
    // `availableHeight`. The first line is always kept, so that a cell always makes progress even
    // on a page too short for it.
    RichTextFit LayOut(QPaintDevice* device, const QString& text, const QFont& font, int width, int availableHeight);

    // Draws the lines kept by the last LayOut, their top-left corner at `topLeft`, in the painter's
    // pen colour; nothing of the lines left over.
    void Draw(QPainter& painter, QPoint topLeft) const;

private:
    // A plain text layout rather than a rich-text document: a cell is one paragraph, and the
    // printed list lays out thousands of them.
    std::unique_ptr<QTextLayout> layout_;
    int keptLines_ = 0;
};
