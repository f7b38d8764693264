#include "syncwindow.h"

#include "failure.h"
#include "keptsync.h"
#include "messagebox.h"

#include <QLabel>
#include <QProgressBar>
#include <chrono>
#include <optional>

namespace {

// How often the progress is shown: often enough to look alive, seldom enough that the window's
// thread is not kept busy with it.
constexpr std::chrono::milliseconds kShowEvery{40};

// "Reading RSC-00001 ...": what the sync does now, and why the register cannot be changed meanwhile.
QString ProgressText(const SyncProgress& progress)
{
    return QString::fromStdString(SyncProgressText(progress)) + " The assets cannot be changed until the sync ends.";
}

// What the sync met on its way, shown as it would have been on the window's thread.
void ShowKept(const std::vector<KeptMessage>& messages)
{
    for (const KeptMessage& message : messages) {
        switch (message.kind) {
        case KeptMessage::Kind::AccountsError:
            ShowMessage(QString::fromStdString(message.text), {}, MessageButtons::Ok, MessageIcon::Warning);
            break;
        case KeptMessage::Kind::Failure:
            ReportFailure(message.text);
            break;
        case KeptMessage::Kind::Notice:
            ReportNotice(message.text);
            break;
        }
    }
}

// The status line names what was left alone and why; the whole list is its tooltip.
void ShowSummary(const SyncSummary& summary, QLabel& status)
{
    std::string text = SyncSummaryText(summary), details;
    for (const std::string& line : SyncDetailLines(summary))
        details += (details.empty() ? "" : "\n") + line;
    if (!details.empty())
        text +=
            " (" + details.substr(0, details.find('\n')) + (details.find('\n') == std::string::npos ? ")" : " ...)");
    status.setText(QString::fromStdString(text));
    status.setToolTip(QString::fromStdString(details));
}

} // namespace

BackgroundTask StartSyncInWindow(QObject& window, const std::string& connectionText, QLabel& status, QProgressBar& bar,
                                 std::function<void(const SyncSummary&)> ended)
{
    const QString before = status.text();
    status.setText(ProgressText({SyncProgress::Step::Reading, 0, 0, "the ledger"}));
    bar.setRange(0, 0); // busy until the first count comes
    bar.show();
    // The label and bar are the window's: whatever is posted reaches them only while it lives.
    QLabel* shownStatus = &status;
    QProgressBar* shownBar = &bar;
    return RunThenCallback(
        &window,
        [connectionText, shownStatus, shownBar](BackgroundWork& work) {
            std::optional<std::chrono::steady_clock::time_point> lastShown;
            const auto show = [&](const SyncProgress& progress) {
                const auto now = std::chrono::steady_clock::now();
                if (lastShown && now - *lastShown < kShowEvery)
                    return;
                lastShown = now;
                work.Post([progress, shownStatus, shownBar] {
                    shownStatus->setText(ProgressText(progress));
                    shownBar->setRange(0, progress.total); // 0 to 0 while reading: the bar shows it is busy
                    shownBar->setValue(progress.done);
                });
            };
            return SyncAccountsKeepingMessages(connectionText, show, work.Cancel());
        },
        [before, shownStatus, shownBar, ended = std::move(ended)](const KeptSync& sync) {
            shownBar->hide();
            if (sync.summary.reachedAccounts)
                ShowSummary(sync.summary, *shownStatus);
            else
                shownStatus->setText(before);
            ShowKept(sync.messages);
            ended(sync.summary);
        });
}
