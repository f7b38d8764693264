#pragma once
// The main window's side of the synchronisation: errors of the accounts system in warning boxes,
// the asset being read or sent in the status label, and a progress bar shown while it runs.

#include "accountslink.h"

#include <string>

class QLabel;
class QProgressBar;

// Runs SyncAccounts on the window's thread, letting the window repaint as it goes (the user's
// input waits until the end). At the end the bar is hidden and the label holds the summary; when
// the accounts system is not installed, nothing is shown at all.
SyncSummary SyncAccountsInWindow(const std::string& connectionText, QLabel& status, QProgressBar& bar);
