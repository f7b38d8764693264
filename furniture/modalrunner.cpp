/*
 * Runs a CDialog modally, or through a replaceable handler; EnsureInitialised runs first either
 * way, so a handler gets the window as the user would.
 */
#include "modalrunner.h"

#include "cdialog.h"

#include <utility>

namespace {

ModalHandler& Handler()
{
    static ModalHandler handler;
    return handler;
}

} // namespace

int RunModal(CDialog& dialog)
{
    dialog.EnsureInitialised();
    if (Handler())
        return Handler()(dialog);
    return dialog.exec();
}

ModalHandler SetModalHandler(ModalHandler handler) { return std::exchange(Handler(), std::move(handler)); }
