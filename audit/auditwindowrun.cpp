#include "auditwindowrun.h"

#include "cado.h"

#include <QLabel>
#include <QProgressBar>

CAuditWindowRun::CAuditWindowRun(QLabel& status, QProgressBar& progress, QObject* parent)
    : QObject(parent), status_(status), progress_(progress)
{
}

CAuditWindowRun::~CAuditWindowRun() = default;

bool CAuditWindowRun::Start(const std::string& connectionText)
{
    if (Running())
        return false;
    auto connection = std::make_unique<CADO>();
    if (connection->SetConnection(connectionText) != 1)
        return false;
    connection_ = std::move(connection);
    run_ = std::make_unique<AuditRun>(*connection_, Watcher(), clock_);
    // The fetching threads call back to queue a step on this object's thread.
    live_ = std::make_unique<LiveRun>(*run_, ReadLiveAuditSettings(connectionText), [this] {
        QMetaObject::invokeMethod(this, &CAuditWindowRun::Step, Qt::QueuedConnection);
    });
    run_->Start();
    // Until the first computer answers, which may take the whole timeout, the line says why it waits.
    status_.setText("Audit started ... waiting for the computers to answer");
    emit runningChanged(true);
    // Queued rather than run here: the window repaints and takes input between computers.
    QMetaObject::invokeMethod(this, &CAuditWindowRun::Step, Qt::QueuedConnection);
    return true;
}

void CAuditWindowRun::Stop()
{
    if (!run_)
        return;
    run_->Stop();
    // A run waiting for a computer's fetch has no step queued: this one ends it.
    QMetaObject::invokeMethod(this, &CAuditWindowRun::Step, Qt::QueuedConnection);
}

AuditWatcher CAuditWindowRun::Watcher()
{
    AuditWatcher watcher;
    watcher.auditing = [this](const std::string& netName) {
        status_.setText("Auditing computer ... " + QString::fromStdString(netName));
    };
    watcher.namesCounted = [this](int names) {
        progress_.setRange(1, names);
        progress_.show();
    };
    watcher.nameDone = [this](int position) { progress_.setValue(position); };
    return watcher;
}

void CAuditWindowRun::Step()
{
    if (!run_)
        return;
    if (run_->Done()) {
        Finish();
        return;
    }
    if (!run_->NextReady())
        return;
    run_->AuditNext();
    QMetaObject::invokeMethod(this, &CAuditWindowRun::Step, Qt::QueuedConnection);
}

void CAuditWindowRun::Finish()
{
    summary_ = run_->Summary();
    run_.reset();
    live_.reset();
    connection_.reset();
    status_.setText(summary_.stopped ? "Audit stopped ... " : "Audit complete ... ");
    progress_.hide();
    emit runningChanged(false);
}
