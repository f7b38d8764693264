#pragma once
// Installs a test's handler for one of the seams (message box, modal runner, popup menu, print
// job, save-file prompt) and restores the one it replaced when it goes, so that a test that stops
// early cannot leave its handler to the next.
//
//   HandlerGuard answers(SetMessageHandler, [](const MessageRequest&) { return QMessageBox::Yes; });

#include <type_traits>
#include <utility>

template <typename Handler> class HandlerGuard {
public:
    HandlerGuard(Handler (*set)(Handler), std::type_identity_t<Handler> handler)
        : set_(set), previous_(set(std::move(handler)))
    {
    }
    ~HandlerGuard() { set_(std::move(previous_)); }
    HandlerGuard(const HandlerGuard&) = delete;
    HandlerGuard& operator=(const HandlerGuard&) = delete;

private:
    Handler (*set_)(Handler);
    Handler previous_;
};
