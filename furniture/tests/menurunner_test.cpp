#include "handlerguard.h"
#include "menurunner.h"

#include <QAction>
#include <QMenu>
#include <gtest/gtest.h>

namespace {

// The real menu triggers the chosen action itself; a test's choice must be triggered as often,
// once, so that the window's command does not run twice (or not at all) for one choice.
TEST(RunMenu, TriggersTheChosenActionOnceAndNothingWhenDismissed)
{
    QMenu menu;
    QAction* sync = menu.addAction("S&ync");
    QAction* about = menu.addAction("&About");
    int syncs = 0, abouts = 0;
    QObject::connect(sync, &QAction::triggered, [&] { ++syncs; });
    QObject::connect(about, &QAction::triggered, [&] { ++abouts; });
    {
        const HandlerGuard choose(SetMenuHandler,
                                  [](QMenu& shown, const QPoint&) { return FindMenuAction(shown, "S&ync"); });
        EXPECT_EQ(RunMenu(menu, QPoint(10, 10)), sync);
    }
    {
        const HandlerGuard dismiss(SetMenuHandler, [](QMenu&, const QPoint&) -> QAction* { return nullptr; });
        EXPECT_EQ(RunMenu(menu, QPoint(10, 10)), nullptr);
    }
    EXPECT_EQ(syncs, 1);
    EXPECT_EQ(abouts, 0);
}

} // namespace
