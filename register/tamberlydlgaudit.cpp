// The software audit's commands of the main window: "Audit Software" for the shown computer, and
// the hidden "A&udit All", "&Software List" and "&Print Audit", and "Test &Connection" of live
// reading, reached from the background menu. The audit run and the connection test work in the
// background; Exit and closing the window end them at once.

#include "tamberlydlg.h"

#include "auditreport.h"
#include "auditwindowrun.h"
#include "busynote.h"
#include "datepicker.h"
#include "licences.h"
#include "liveaudit.h"
#include "maintainsoftwarelist.h"
#include "messagebox.h"
#include "modalrunner.h"
#include "printerjob.h"
#include "printrunner.h"
#include "processinstalledsoftware.h"

#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>

void CTamberlyDlg::ConnectAuditCommands()
{
    auto* run =
        new CAuditWindowRun(*ControlAs<QLabel>(ctl::PositionText), *ControlAs<QProgressBar>(ctl::AuditProgress), this);
    auditRun_ = run;
    connect(ControlAs<QPushButton>(ctl::AuditAll), &QPushButton::clicked, this, [this, run] {
        run->SetClock([this] { return DayCountFromDateTime(clock_()); });
        run->Start(connectionText_);
    });
    connect(ControlAs<QPushButton>(ctl::SoftwareList), &QPushButton::clicked, this, &CTamberlyDlg::OpenSoftwareList);
    connect(ControlAs<QPushButton>(ctl::AuditSoftware), &QPushButton::clicked, this, &CTamberlyDlg::OpenSoftwareReview);
    connect(ControlAs<QPushButton>(ctl::PrintAudit), &QPushButton::clicked, this, &CTamberlyDlg::PrintAuditReport);
    connect(MenuAction(MenuCommand::PrintAudit), &QAction::triggered, ControlAs<QPushButton>(ctl::PrintAudit),
            &QPushButton::click);

    QAction* auditAll = MenuAction(MenuCommand::AuditAll);
    QAction* stop = MenuAction(MenuCommand::StopAudit);
    connect(MenuAction(MenuCommand::TestConnection), &QAction::triggered, this, &CTamberlyDlg::TestLiveConnection);
    connect(auditAll, &QAction::triggered, ControlAs<QPushButton>(ctl::AuditAll), &QPushButton::click);
    connect(stop, &QAction::triggered, run, &CAuditWindowRun::Stop);
    connect(MenuAction(MenuCommand::SoftwareList), &QAction::triggered, ControlAs<QPushButton>(ctl::SoftwareList),
            &QPushButton::click);
    // While a run goes on the menu offers to stop it instead of starting another, in the same
    // place. An open menu keeps what it offered when it was shown: a run that ends under it must
    // not turn the "S&top the Audit" the user aims at into "A&udit All" (which then stops nothing).
    const auto offer = [this, auditAll, stop, run] {
        if (systemMenu_->isVisible())
            return;
        auditAll->setVisible(!run->Running());
        stop->setVisible(run->Running());
    };
    connect(run, &CAuditWindowRun::runningChanged, this, offer);
    connect(systemMenu_, &QMenu::aboutToShow, this, offer);
    // Once the menu has closed and its choice has been carried out.
    connect(systemMenu_, &QMenu::aboutToHide, this, offer, Qt::QueuedConnection);
}

void CTamberlyDlg::EndBackgroundWork()
{
    if (auditRun_)
        auditRun_->Stop();
    connectionTest_.Cancel();
    sync_.Cancel();
}

void CTamberlyDlg::OpenSoftwareReview()
{
    if (!hasNetworkName_)
        return;
    CProcessInstalledSoftware review(this);
    review.SetAssetId(currentAssetId_);
    review.SetConnectionText(connectionText_);
    review.SetComputerName(TextOf(ctl::NetNameLabel).toStdString());
    RunModal(review);
}

// Reads the shown computer live with the register's settings, off the window's thread, and says
// what happened; a small window offers to cancel meanwhile.
void CTamberlyDlg::TestLiveConnection()
{
    const std::string computer = TextOf(ctl::NetNameLabel).toStdString();
    if (computer.empty()) {
        ShowMessage("The shown asset has no network name to test.", "Test Connection", MessageButtons::Ok,
                    MessageIcon::Information);
        return;
    }
    if (connectionTest_.Running())
        return;
    const LiveAuditSettings live = ReadLiveAuditSettings(connectionText_);
    QPointer<CBusyNote> note = new CBusyNote(
        this, "Test Connection", QString("Testing the connection to %1 ...").arg(QString::fromStdString(computer)));
    connectionTest_ = RunThenCallback(
        this,
        [login = live.login, computer](BackgroundWork& work) {
            return FetchRemoteRegistry(login, computer, &work.Cancel());
        },
        [live, computer, note](RemoteFetch fetch) {
            if (note)
                note->close();
            if (fetch.result == FetchResult::Cancelled)
                return;
            std::string text;
            const bool read = DescribeLiveConnection(live, computer, std::move(fetch), text);
            if (!live.enabled)
                text += "\n\nLive reading is switched off for the audit (setting LiveAudit).";
            ShowMessage(QString::fromStdString(text), "Test Connection", MessageButtons::Ok,
                        read ? MessageIcon::Information : MessageIcon::Warning);
        });
    connect(note, &QDialog::rejected, this, [task = connectionTest_] { task.Cancel(); });
    note->show();
}

// The audit's report with the print dialog and its preview.
void CTamberlyDlg::PrintAuditReport()
{
    PrinterJob<CAuditReportJob> job;
    job.SetConnectionText(connectionText_);
    job.SetDialogParent(this);
    RunPrintJob(job);
}

void CTamberlyDlg::OpenSoftwareList()
{
    CMaintainSoftwareList list(this);
    list.Configure(SoftwareListConfig(), connectionText_);
    RunModal(list);
}
