/*
 * Keeps one handler for the whole process and sends each ShowMessage through it; with no handler
 * set, "caption: text" goes to standard error and the answer is OK.
 */
#include "installmessage.h"

#include <cstdio>
#include <utility>

namespace quorrel {

namespace {

MessageHandler& Handler()
{
    static MessageHandler handler;
    return handler;
}

} // namespace

MessageHandler SetMessageHandler(MessageHandler handler) { return std::exchange(Handler(), std::move(handler)); }

int ShowMessage(const std::string& text, const std::string& caption, MessageButtons buttons, MessageIcon icon)
{
    const MessageRequest request{text, caption, buttons, icon};
    if (Handler())
        return Handler()(request);
    std::fprintf(stderr, "%s: %s\n", caption.c_str(), text.c_str());
    return MessageAnswer::kOk;
}

} // namespace quorrel
