/*
 * Sends each popup menu either to QMenu::exec or to one replaceable handler kept in a
 * function-local static; RunMenu picks by whether a handler is set.
 */
#include "menurunner.h"

#include <QAction>
#include <QMenu>
#include <utility>

namespace {

MenuHandler& Handler()
{
    static MenuHandler handler;
    return handler;
}

} // namespace

QAction* RunMenu(QMenu& menu, const QPoint& globalPos)
{
    if (!Handler())
        return menu.exec(globalPos); // the menu triggers the chosen action itself
    QAction* chosen = Handler()(menu, globalPos);
    // A handler only names its choice, so the action is triggered here, once, as exec would have
    // done.
    if (chosen)
        chosen->trigger();
    return chosen;
}

MenuHandler SetMenuHandler(MenuHandler handler) { return std::exchange(Handler(), std::move(handler)); }

QAction* FindMenuAction(const QMenu& menu, const QString& text)
{
    for (QAction* action : menu.actions())
        if (action->text() == text)
            return action;
    return nullptr;
}
