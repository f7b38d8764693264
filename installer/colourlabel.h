#pragma once
// CColourLabel: a label with its own text and background colours, showing plain text that always
// fits: in a smaller font when it must, down to a floor, and then shortened with "…", the whole
// text going to its tooltip (textfit.h). A line is never shown cut in half.

#include "textfit.h"

#include <QLabel>

namespace quorrel {

class CColourLabel : public QLabel {
public:
    CColourLabel(const char* name, const QString& text, QWidget* parent);
    void SetColours(const QColor& text, const QColor& background);
    QColor TextColour() const;
    QColor BackgroundColour() const;

    // How the text is fitted (TextFit::Wrap unless set) and the smallest pixel size it may take.
    void SetFit(TextFit fit, int smallestPixelSize);
    // Sets the text and fits it; use this rather than QLabel::setText.
    void SetText(const QString& text);
    // What the label draws.
    const FittedText& Shown() const { return shown_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void Refit();

    TextFit fit_ = TextFit::Wrap;
    int smallestPixelSize_ = 10;
    FittedText shown_;
};

} // namespace quorrel
