#pragma once
// CFontSelector: selects a font into the painter for the life of the object and puts the previous
// font back when it ends, so that a header or a heading row cannot leak its font into the body.

#include <QFont>
#include <QPainter>

class CFontSelector {
public:
    CFontSelector(QPainter& painter, const QFont& font) : painter_(painter), previous_(painter.font())
    {
        painter_.setFont(font);
    }
    ~CFontSelector() { painter_.setFont(previous_); }
    CFontSelector(const CFontSelector&) = delete;
    CFontSelector& operator=(const CFontSelector&) = delete;

private:
    QPainter& painter_;
    QFont previous_;
};
