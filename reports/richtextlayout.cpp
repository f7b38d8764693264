#include "richtextlayout.h"

#include <QAbstractTextDocumentLayout>
#include <QPainter>
#include <QTextBlock>
#include <QTextLayout>

#include <cmath>

CRichTextLayout::CRichTextLayout() { document_.setDocumentMargin(0); }

RichTextFit CRichTextLayout::LayOut(QPaintDevice* device, const QString& text, const QFont& font, int width,
                                    int availableHeight)
{
    document_.documentLayout()->setPaintDevice(device);
    document_.setDefaultFont(font);
    document_.setPlainText(text);
    document_.setTextWidth(width);

    RichTextFit fit{static_cast<int>(text.size()), 0};
    bool firstLine = true;
    ForEachLine([&](const QTextLine& line, int start, qreal top) {
        const int lineBottom = static_cast<int>(std::ceil(top + line.height()));
        if (lineBottom > availableHeight && !firstLine) {
            fit.firstNotFitting = start;
            return false;
        }
        fit.usedHeight = lineBottom;
        firstLine = false;
        return true;
    });
    kept_ = fit.firstNotFitting;
    return fit;
}

void CRichTextLayout::Draw(QPainter& painter, QPoint topLeft) const
{
    // Line by line rather than through a clip: text outside a clip would still be in a PDF, found
    // by a search and copied with the text around it.
    ForEachLine([&](const QTextLine& line, int start, qreal top) {
        if (start >= kept_)
            return false;
        line.draw(&painter, QPointF(topLeft.x(), topLeft.y() + top - line.y()));
        return true;
    });
}

void CRichTextLayout::ForEachLine(const std::function<bool(const QTextLine&, int, qreal)>& visit) const
{
    for (QTextBlock block = document_.begin(); block.isValid(); block = block.next()) {
        const QTextLayout* layout = block.layout();
        const qreal blockTop = document_.documentLayout()->blockBoundingRect(block).top();
        for (int i = 0; i < layout->lineCount(); ++i) {
            const QTextLine line = layout->lineAt(i);
            // Plain text maps one to one onto document positions (a line feed becomes a block end).
            if (!visit(line, block.position() + line.textStart(), blockTop + line.y()))
                return;
        }
    }
}
