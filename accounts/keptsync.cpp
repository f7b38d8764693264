/*
 * Runs SyncAccounts with everything it would show redirected into the returned KeptSync's message
 * list. Accounts-system errors arrive through a KeptErrors sink, and the thread's failures and
 * notices through KeepThreadMessages, which installs its own sinks for its lifetime. The messages
 * stay in the order they were produced, whatever their kind.
 */
#include "keptsync.h"

#include "failure.h"

namespace {

class KeptErrors : public AccountsErrorSink {
public:
    explicit KeptErrors(std::vector<KeptMessage>& kept) : kept_(kept) {}
    void ShowAccountsError(const std::string& text) override
    {
        kept_.push_back({KeptMessage::Kind::AccountsError, text});
    }

private:
    std::vector<KeptMessage>& kept_;
};

// The calling thread's failures and notices go to `kept` while it lives.
class KeepThreadMessages {
public:
    // The Set calls return the sinks they replace; these are held so that the destructor can put
    // them back.
    explicit KeepThreadMessages(std::vector<KeptMessage>& kept)
        : failures_(SetThreadFailureSink([&kept](const std::string& text) {
              kept.push_back({KeptMessage::Kind::Failure, text});
          })),
          notices_(SetThreadNoticeSink([&kept](const std::string& text) {
              kept.push_back({KeptMessage::Kind::Notice, text});
          }))
    {
    }
    ~KeepThreadMessages()
    {
        SetThreadFailureSink(std::move(failures_));
        SetThreadNoticeSink(std::move(notices_));
    }
    KeepThreadMessages(const KeepThreadMessages&) = delete;
    KeepThreadMessages& operator=(const KeepThreadMessages&) = delete;

private:
    FailureSink failures_;
    NoticeSink notices_;
};

} // namespace

KeptSync SyncAccountsKeepingMessages(const std::string& connectionText, const SyncProgressHandler& progress,
                                     const Cancellation& cancel)
{
    KeptSync result;
    // Both helpers append to result.messages and are destroyed when this function ends, so the
    // previous thread sinks are back in place once the result is returned.
    const KeepThreadMessages keep(result.messages);
    KeptErrors errors(result.messages);
    result.summary = SyncAccounts(connectionText, errors, progress, &cancel);
    return result;
}
