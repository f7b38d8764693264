// The software audit's commands of the main window: "Audit Software" for the shown computer, and
// the hidden "A&udit All", "&Software List" and "&Print Audit", and "Test &Connection" of live
// reading, reached from the background menu.

#include "tamberlydlg.h"

#include "auditreport.h"
#include "auditwindowrun.h"
#include "datepicker.h"
#include "licences.h"
#include "liveaudit.h"
#include "maintainsoftwarelist.h"
#include "messagebox.h"
#include "modalrunner.h"
#include "printerjob.h"
#include "printrunner.h"
#include "processinstalledsoftware.h"

#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>

void CTamberlyDlg::ConnectAuditCommands()
{
    auto* run =
        new CAuditWindowRun(*ControlAs<QLabel>(ctl::PositionText), *ControlAs<QProgressBar>(ctl::AuditProgress), this);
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
    // While a run goes on the menu offers to stop it instead of starting another.
    connect(run, &CAuditWindowRun::runningChanged, this, [auditAll, stop](bool running) {
        auditAll->setVisible(!running);
        stop->setVisible(running);
    });
}

void CTamberlyDlg::OpenSoftwareReview()
{
    CProcessInstalledSoftware review(this);
    review.SetAssetId(currentAssetId_);
    review.SetConnectionText(connectionText_);
    review.SetComputerName(TextOf(ctl::NetNameLabel).toStdString());
    RunModal(review);
}

// Reads the shown computer live with the register's settings and says what happened.
void CTamberlyDlg::TestLiveConnection()
{
    const std::string computer = TextOf(ctl::NetNameLabel).toStdString();
    if (computer.empty()) {
        ShowMessage("The shown asset has no network name to test.", "Test Connection", MessageButtons::Ok,
                    MessageIcon::Information);
        return;
    }
    const LiveAuditSettings live = ReadLiveAuditSettings(connectionText_);
    std::string text;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const bool read = CheckLiveConnection(live, computer, text);
    QApplication::restoreOverrideCursor();
    if (!live.enabled)
        text += "\n\nLive reading is switched off for the audit (setting LiveAudit).";
    ShowMessage(QString::fromStdString(text), "Test Connection", MessageButtons::Ok,
                read ? MessageIcon::Information : MessageIcon::Warning);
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
