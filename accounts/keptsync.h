#pragma once
// A synchronisation that shows nothing while it runs, for running off the window's thread: what
// it would have shown (the accounts system's error, the register's failures and notices) is kept
// in order, for the window to show on its own thread when it ends.

#include "accountslink.h"

#include <string>
#include <vector>

class Cancellation;

struct KeptMessage {
    enum class Kind { AccountsError, Failure, Notice } kind;
    std::string text;
};

struct KeptSync {
    SyncSummary summary;
    std::vector<KeptMessage> messages;
};

// SyncAccounts on connections of its own, with the calling thread's failures and notices kept for
// as long as it runs. Cancelled, it stops between two steps and changes nothing on either side.
KeptSync SyncAccountsKeepingMessages(const std::string& connectionText, const SyncProgressHandler& progress,
                                     const Cancellation& cancel);
