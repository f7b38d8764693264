#pragma once
// Answers every message box with a set answer and keeps what was shown, while it lives.

#include "installmessage.h"

#include <vector>

namespace quorrel {

class CapturedMessages {
public:
    explicit CapturedMessages(int answer = MessageAnswer::kOk)
    {
        previous_ = SetMessageHandler([this, answer](const MessageRequest& request) {
            shown.push_back(request);
            return answer;
        });
    }
    ~CapturedMessages() { SetMessageHandler(previous_); }
    CapturedMessages(const CapturedMessages&) = delete;
    CapturedMessages& operator=(const CapturedMessages&) = delete;

    std::vector<MessageRequest> shown;

private:
    MessageHandler previous_;
};

} // namespace quorrel
