// The software audit's commands of the main window: "Audit Software" for the shown computer, and
// the hidden "A&udit All" and "&Software List", reached from the background menu.

#include "tamberlydlg.h"

#include "auditallrun.h"
#include "datepicker.h"
#include "licences.h"
#include "maintainsoftwarelist.h"
#include "modalrunner.h"
#include "processinstalledsoftware.h"

#include <QLabel>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>

void CTamberlyDlg::ConnectAuditCommands()
{
    auto* run =
        new CAuditAllRun(*ControlAs<QLabel>(ctl::PositionText), *ControlAs<QProgressBar>(ctl::AuditProgress), this);
    connect(ControlAs<QPushButton>(ctl::AuditAll), &QPushButton::clicked, this, [this, run] {
        run->SetClock([this] { return DayCountFromDateTime(clock_()); });
        run->Start(connectionText_);
    });
    connect(ControlAs<QPushButton>(ctl::SoftwareList), &QPushButton::clicked, this, &CTamberlyDlg::OpenSoftwareList);
    connect(ControlAs<QPushButton>(ctl::AuditSoftware), &QPushButton::clicked, this, &CTamberlyDlg::OpenSoftwareReview);

    // The hidden buttons' commands, ahead of the separator and "&About Tamberly...".
    QAction* first = systemMenu_->actions().value(0);
    QAction* auditAll = new QAction("A&udit All", systemMenu_);
    QAction* stop = new QAction("S&top the Audit", systemMenu_);
    QAction* softwareList = new QAction("&Software List", systemMenu_);
    systemMenu_->insertActions(first, {auditAll, stop, softwareList});
    stop->setVisible(false);
    connect(auditAll, &QAction::triggered, ControlAs<QPushButton>(ctl::AuditAll), &QPushButton::click);
    connect(stop, &QAction::triggered, run, &CAuditAllRun::Stop);
    connect(softwareList, &QAction::triggered, ControlAs<QPushButton>(ctl::SoftwareList), &QPushButton::click);
    // While a run goes on the menu offers to stop it instead of starting another.
    connect(run, &CAuditAllRun::runningChanged, this, [auditAll, stop](bool running) {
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

void CTamberlyDlg::OpenSoftwareList()
{
    CMaintainSoftwareList list(this);
    list.Configure(SoftwareListConfig(), connectionText_);
    RunModal(list);
}
