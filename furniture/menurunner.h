#pragma once
// Every popup menu of the register is shown through RunMenu, so that tests can choose from it.

#include <QPoint>
#include <functional>

class QAction;
class QMenu;

// Gets the menu and where it would open; returns the chosen action, or nullptr when dismissed.
using MenuHandler = std::function<QAction*(QMenu& menu, const QPoint& globalPos)>;

// Shows the menu at `globalPos` and waits for the choice; the chosen action is triggered (once),
// and returned, or nullptr when the menu was closed without one. With a handler installed, the
// handler chooses.
QAction* RunMenu(QMenu& menu, const QPoint& globalPos);

// Replaces the real menu (tests); returns the handler it replaces. An empty handler restores it.
MenuHandler SetMenuHandler(MenuHandler handler);

// The action of `menu` whose text is `text` (mnemonic ampersands included), or nullptr.
QAction* FindMenuAction(const QMenu& menu, const QString& text);
