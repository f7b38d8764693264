#pragma once
// The main window's side of the synchronisation: errors of the accounts system in warning boxes,
// the asset being read or sent in the status label, and a progress bar shown while it runs.

#include "accountslink.h"
#include "background.h"

#include <functional>
#include <string>

class QLabel;
class QProgressBar;

// Starts SyncAccounts off the window's thread, on connections of its own; returns at once. The
// label and bar show its progress as it goes. When it ends, on the window's thread: the bar is
// hidden, the label holds the summary, what went wrong meanwhile is shown in boxes, then `ended`
// runs. When the accounts system is not installed, nothing is shown at all. Closing `window`
// cancels the sync (it then changes nothing on either side) and nothing reaches the window.
BackgroundTask StartSyncInWindow(QObject& window, const std::string& connectionText, QLabel& status, QProgressBar& bar,
                                 std::function<void(const SyncSummary&)> ended);
