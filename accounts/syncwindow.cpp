#include "syncwindow.h"

#include "messagebox.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QProgressBar>

namespace {

class WarningBoxes : public AccountsErrorSink {
public:
    void ShowAccountsError(const std::string& text) override
    {
        ShowMessage(QString::fromStdString(text), {}, MessageButtons::Ok, MessageIcon::Warning);
    }
};

// How often the window is repainted while the synchronisation runs: often enough to look alive,
// seldom enough to cost nothing next to the work.
constexpr qint64 kRepaintMilliseconds = 40;

} // namespace

SyncSummary SyncAccountsInWindow(const std::string& connectionText, QLabel& status, QProgressBar& bar)
{
    WarningBoxes boxes;
    QElapsedTimer sinceRepaint;
    sinceRepaint.start();
    const auto show = [&](const SyncProgress& progress) {
        status.setText(QString::fromStdString(SyncProgressText(progress)));
        bar.setRange(0, progress.total); // 0 to 0 while reading: the bar shows it is busy
        bar.setValue(progress.done);
        bar.show();
        if (sinceRepaint.elapsed() >= kRepaintMilliseconds) {
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
            sinceRepaint.restart();
        }
    };
    const SyncSummary summary = SyncAccounts(connectionText, boxes, show);
    bar.hide();
    if (summary.reachedAccounts) {
        // The status line names what was left alone and why; the whole list is its tooltip.
        std::string text = SyncSummaryText(summary), details;
        for (const std::string& line : SyncDetailLines(summary))
            details += (details.empty() ? "" : "\n") + line;
        if (!details.empty())
            text += " (" + details.substr(0, details.find('\n')) +
                    (details.find('\n') == std::string::npos ? ")" : " ...)");
        status.setText(QString::fromStdString(text));
        status.setToolTip(QString::fromStdString(details));
    }
    return summary;
}
