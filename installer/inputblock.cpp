#include "inputblock.h"

#include <QCoreApplication>
#include <QEvent>
#include <QWidget>

namespace quorrel {

namespace {

bool IsInput(QEvent::Type type)
{
    switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::Wheel:
    case QEvent::ContextMenu:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::Close:
        return true;
    default:
        return false;
    }
}

} // namespace

CInputBlock::CInputBlock(QWidget& window) : window_(window) { QCoreApplication::instance()->installEventFilter(this); }

CInputBlock::~CInputBlock()
{
    // Input is never acted on here: the filter drops it all while the queue empties.
    QCoreApplication::processEvents();
    QCoreApplication::instance()->removeEventFilter(this);
}

bool CInputBlock::eventFilter(QObject* watched, QEvent* event)
{
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget || !IsInput(event->type()) || (widget != &window_ && !window_.isAncestorOf(widget)))
        return false;
    event->ignore(); // a close request left accepted would close the window all the same
    return true;
}

} // namespace quorrel
