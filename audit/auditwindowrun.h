#pragma once
// "A&udit All" in a window: the audit run (auditrun.h) one computer per turn of the event loop,
// so that the window stays responsive and the user can stop the run between computers. The run
// shows "Auditing computer ... NAME" in a status label and each computer's names in a progress
// bar, then "Audit complete ... " (or "Audit stopped ... ") with the bar hidden.
//
//   CAuditWindowRun run(*statusLabel, *progressBar, window);
//   run.Start(connectionText);   // returns at once; the computers follow as events
//   run.Stop();                  // before the next computer
//
// It opens a connection of its own for the run and closes it at the end. When the register's
// settings switch live reading on (liveaudit.h), the computers are fetched over the network on
// other threads ahead of the run, and each computer is audited once its fetch is in.

#include "auditrun.h"

#include <QObject>
#include <functional>
#include <memory>
#include <string>

class CADO;
class QLabel;
class QProgressBar;

class CAuditWindowRun : public QObject {
    Q_OBJECT
public:
    CAuditWindowRun(QLabel& status, QProgressBar& progress, QObject* parent = nullptr);
    ~CAuditWindowRun() override;

    // The time computers are stamped with (the current local time unless set).
    void SetClock(std::function<double()> clock) { clock_ = std::move(clock); }

    // Starts a run over the register of `connectionText`. Returns false, doing nothing, when a
    // run is going on or the register cannot be opened (that has been shown).
    bool Start(const std::string& connectionText);
    // Stops a run before its next computer.
    void Stop();
    bool Running() const { return run_ != nullptr; }
    // Audits the next computer, or ends the run when there is none or it was stopped. The event
    // loop calls it for each computer (with live reading, also when a computer's fetch is in; it
    // then does nothing while the next computer's is not); a test may call it to step through a run.
    void Step();
    // The last run's figures.
    const AuditSummary& Summary() const { return summary_; }

signals:
    void runningChanged(bool running);

private:
    void Finish();
    AuditWatcher Watcher();

    QLabel& status_;
    QProgressBar& progress_;
    std::function<double()> clock_ = LocalNowDayCount;
    std::unique_ptr<CADO> connection_;
    std::unique_ptr<AuditRun> run_;
    std::unique_ptr<LiveRun> live_;
    AuditSummary summary_;
};
