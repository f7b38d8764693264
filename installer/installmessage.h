#pragma once
// Every message box of the installer goes through ShowMessage, so that the program shows real
// boxes and a test answers them. The window part installs the real handler at start-up; until a
// handler is installed a message goes to standard error and is answered with OK.

#include <functional>
#include <string>

namespace quorrel {

enum class MessageButtons { Ok, OkCancel };
enum class MessageIcon { Information, Warning, Error };

// The answers, numbered as the platform numbers them.
namespace MessageAnswer {
constexpr int kOk = 1;
constexpr int kCancel = 2;
} // namespace MessageAnswer

// The installer's own caption, for boxes that have none of their own.
inline constexpr const char* kInstallerCaption = "QuorrelInstall";

struct MessageRequest {
    std::string text;
    std::string caption;
    MessageButtons buttons = MessageButtons::Ok;
    MessageIcon icon = MessageIcon::Information;
};

using MessageHandler = std::function<int(const MessageRequest&)>;

// Installs a handler and returns the one it replaces.
MessageHandler SetMessageHandler(MessageHandler handler);

// Shows the message and returns the button pressed (MessageAnswer).
int ShowMessage(const std::string& text, const std::string& caption, MessageButtons buttons, MessageIcon icon);

} // namespace quorrel
