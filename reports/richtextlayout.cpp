#include "richtextlayout.h"

#include <QPainter>
#include <QTextOption>

#include <cmath>

RichTextFit CRichTextLayout::LayOut(QPaintDevice* device, const QString& text, const QFont& font, int width,
                                    int availableHeight)
{
    // A line feed ends a line; the same number of characters, so positions stay the text's.
    QString lines = text;
    lines.replace(QLatin1Char('\n'), QChar::LineSeparator);
    layout_ = std::make_unique<QTextLayout>(lines, font, device);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout_->setTextOption(option);
    layout_->setCacheEnabled(true); // drawn after it is measured: shaped once
    layout_->beginLayout();
    qreal top = 0;
    for (QTextLine line = layout_->createLine(); line.isValid(); line = layout_->createLine()) {
        line.setLineWidth(width);
        line.setPosition(QPointF(0, top));
        top += line.height();
    }
    layout_->endLayout();

    RichTextFit fit{static_cast<int>(text.size()), 0};
    keptLines_ = 0;
    for (int i = 0; i < layout_->lineCount(); ++i) {
        const QTextLine line = layout_->lineAt(i);
        const int lineBottom = static_cast<int>(std::ceil(line.y() + line.height()));
        if (lineBottom > availableHeight && i > 0) {
            fit.firstNotFitting = line.textStart();
            break;
        }
        fit.usedHeight = lineBottom;
        keptLines_ = i + 1;
    }
    return fit;
}

void CRichTextLayout::Draw(QPainter& painter, QPoint topLeft) const
{
    // Line by line rather than through a clip: text outside a clip would still be in a PDF, found
    // by a search and copied with the text around it.
    for (int i = 0; i < keptLines_; ++i)
        layout_->lineAt(i).draw(&painter, QPointF(topLeft));
}
