// The software audit from the main window: "A&udit All", "&Software List" and "&Print Audit" from
// the background menu, and "Audit Software" for the shown computer.

#include "auditreport.h"
#include "auditwindowrun.h"
#include "expectmodal.h"
#include "handlerguard.h"
#include "listview.h"
#include "maintainsoftwarelist.h"
#include "menurunner.h"
#include "modalrunner.h"
#include "pdffilejob.h"
#include "pdftext.h"
#include "printdialogs.h"
#include "printrunner.h"
#include "processinstalledsoftware.h"
#include "registerfixture.h"
#include "testfiles.h"
#include "uninstallexports.h"
#include "windowdriver.h"

#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QMenu>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>

namespace {

// Only assets 10 and 11 have a Net_Name. The kettle has none, which is why a full run covers two
// computers.
const char* const kComputers = R"sql(
INSERT INTO Asset (Asset_ID, Company_Asset_ID, Description, Department_ID, Person_ID, Supplier_ID, Asset_Type_ID,
                   Asset_Status_ID, Net_Name) VALUES
    (10, 'C-10', 'Gym computer', 1, 1, 1, 1, 1, 'GYM-PC01'), (11, 'C-11', 'Pool computer', 1, 1, 1, 1, 1, 'POOL-PC02'),
    (12, 'K-12', 'Kettle', 1, 1, 1, 1, 1, NULL);
INSERT INTO Master_Software VALUES (1, 'Mozilla Firefox', 1);
INSERT INTO Installed_Software_XRef (Asset_ID, Master_Software_ID, Approved, Description) VALUES
    (10, 1, 'Approved', 'Club licence'), (11, 1, 'Unapproved', '');
)sql";

// `root` is declared after `registry`, so the folder already exists when TAMBERLY_REGISTRY_ROOT is
// set to its path.
class AuditCommands : public RegisterWindowTest {
protected:
    void SetUp() override
    {
        RegisterWindowTest::SetUp();
        reg.exec(kComputers);
        std::string error;
        // GYM-PC01's export lists Firefox and Zoom; POOL-PC02's lists only Spotify.
        ASSERT_TRUE(
            WriteUninstallExport(registry.path(), "GYM-PC01", {{"A", "Mozilla Firefox"}, {"B", "Zoom"}}, error));
        ASSERT_TRUE(WriteUninstallExport(registry.path(), "POOL-PC02", {{"A", "Spotify"}}, error));
    }

    void FinishRun(CAuditWindowRun& run)
    {
        // Waits up to 10 s. A failed ASSERT here ends only this helper, not the calling test.
        ASSERT_TRUE(QTest::qWaitFor([&run] { return !run.Running(); }, 10'000));
    }

    TestFolder registry;
    EnvironmentScope root{"TAMBERLY_REGISTRY_ROOT", registry.path()};
};

TEST_F(AuditCommands, TheBackgroundMenuOffersTheHiddenCommandsBeforeTheAboutBox)
{
    Open();
    QStringList texts;
    for (QAction* action : window->SystemMenu()->actions())
        if (action->isVisible() && !action->isSeparator())
            texts << action->text();
    ASSERT_TRUE(texts.contains("A&udit All") && texts.contains("&Software List")) << texts.join(", ").toStdString();
    EXPECT_LT(texts.indexOf("A&udit All"), texts.indexOf("&Software List"));
    EXPECT_LT(texts.indexOf("&Software List"), texts.indexOf("&About Tamberly..."));
    // Before any run, the stop command is hidden, and neither the audit command nor the
    // software-list command shows as a button.
    EXPECT_FALSE(texts.contains("S&top the Audit")) << "offered only while a run goes on";
    EXPECT_FALSE(Visible(ctl::AuditAll));
    EXPECT_FALSE(Visible(ctl::SoftwareList));
}

using AuditCommandsInBothHomes = InBothHomes<AuditCommands>;
INSTANTIATE_IN_BOTH_HOMES(AuditCommandsInBothHomes);

TEST_P(AuditCommandsInBothHomes, AuditAllRunsComputerByComputerAndCanBeStoppedBetweenThem)
{
    Open();
    auto* run = window->findChild<CAuditWindowRun*>();
    ASSERT_TRUE(run);
    SystemMenuItem("A&udit All")->trigger();
    ASSERT_TRUE(run->Running());
    // Calling Step directly runs exactly one computer, so the stop below falls between the two
    // computers.
    run->Step(); // the first computer, as the event loop would run it
    EXPECT_EQ(Position(), "Auditing computer ... GYM-PC01");
    EXPECT_TRUE(Visible(ctl::AuditProgress));
    // The maximum is 2 because the kettle, which has no Net_Name, is not counted.
    EXPECT_EQ(window->ControlAs<QProgressBar>(ctl::AuditProgress)->maximum(), 2);
    EXPECT_FALSE(SystemMenuItem("A&udit All")->isVisible());
    ASSERT_TRUE(SystemMenuItem("S&top the Audit")->isVisible());
    SystemMenuItem("S&top the Audit")->trigger();
    FinishRun(*run);
    EXPECT_EQ(Position(), "Audit stopped ... ");
    EXPECT_FALSE(Visible(ctl::AuditProgress));
    EXPECT_TRUE(SystemMenuItem("A&udit All")->isVisible());
    EXPECT_FALSE(SystemMenuItem("S&top the Audit")->isVisible());
    // The stamp is the window's clock from Open's default. Only the computer audited before the
    // stop has one.
    EXPECT_EQ(reg.scalar("SELECT Last_Audit FROM Asset WHERE Asset_ID = 10"), "2026-12-16 10:00:00");
    EXPECT_EQ(reg.scalar("SELECT Last_Audit FROM Asset WHERE Asset_ID = 11"), "");

    SystemMenuItem("A&udit All")->trigger();
    FinishRun(*run);
    EXPECT_EQ(Position(), "Audit complete ... ");
    EXPECT_EQ(reg.scalar("SELECT Last_Audit FROM Asset WHERE Asset_ID = 11"), "2026-12-16 10:00:00");
    // After the full run, three rows remain. The first is still "Approved"; the other two are
    // marked "Audit".
    EXPECT_EQ(reg.scalar("SELECT group_concat(Approved, ',') FROM (SELECT Approved FROM Installed_Software_XRef "
                         "ORDER BY Asset_ID, Master_Software_ID)"),
              "Approved,Audit,Audit");
    EXPECT_EQ(run->Summary().audited, 2);
    EXPECT_TRUE(Messages().empty());
}

TEST_F(AuditCommands, AuditSoftwareReviewsTheShownComputer)
{
    Open();
    ASSERT_EQ(Text(ctl::NetNameLabel), "GYM-PC01");
    QStringList listed;
    // The modal is answered when it opens: the first column is read, then the dialog is accepted.
    const ExpectModal<CProcessInstalledSoftware> answer([&](CProcessInstalledSoftware& review) {
        listed = ColumnTexts(review.List(), 0);
        review.accept();
        return review.result();
    });
    Click(ctl::AuditSoftware);
    EXPECT_EQ(listed, (QStringList{"Mozilla Firefox", "Zoom"}));
    // Zoom, which is new to the register, is recorded for asset 10 as Master_Software_ID 2 with
    // "Audit/New Install".
    EXPECT_EQ(reg.scalar("SELECT Approved || '/' || Description FROM Installed_Software_XRef WHERE Asset_ID = 10 AND "
                         "Master_Software_ID = 2"),
              "Audit/New Install");
}

TEST_F(AuditCommands, SoftwareListOpensTheLicenceList)
{
    Open();
    QStringList titles;
    // The list is read, then closed with Rejected, so nothing is changed.
    const ExpectModal<CMaintainSoftwareList> answer([&](CMaintainSoftwareList& list) {
        for (int r = 0; r < list.List().ItemCount(); ++r)
            titles << list.List().ItemText(r, 0) + " " + list.List().ItemText(r, 1);
        return QDialog::Rejected;
    });
    SystemMenuItem("&Software List")->trigger();
    EXPECT_EQ(titles, QStringList{"Mozilla Firefox 2"});
}

} // namespace

namespace {

// The menu is shown (as a user opens it), the run ends under it, and the user clicks the place
// where "S&top the Audit" was offered.
TEST_F(AuditCommands, AMenuEntryOfferedWhileTheAuditRanActsOnWhatItSaid)
{
    Open();
    auto* run = window->findChild<CAuditWindowRun*>();
    ASSERT_TRUE(run);
    SystemMenuItem("A&udit All")->trigger();
    ASSERT_TRUE(run->Running());
    QString clicked;
    // The handler shows the menu and records where "S&top the Audit" sits among the visible items.
    // It then waits, with the menu open, until the run ends, and takes the item now at that place.
    // The expected text shows that the shown menu is not rearranged while it is open.
    const HandlerGuard<MenuHandler> menus(SetMenuHandler, [&](QMenu& menu, const QPoint& at) -> QAction* {
        menu.popup(at);
        const auto shown = [&menu] {
            QList<QAction*> visible;
            for (QAction* action : menu.actions())
                if (action->isVisible())
                    visible << action;
            return visible;
        };
        const qsizetype place = shown().indexOf(FindMenuAction(menu, "S&top the Audit"));
        EXPECT_GE(place, 0);
        EXPECT_TRUE(QTest::qWaitFor([run] { return !run->Running(); }, 10'000));
        QAction* there = shown().value(place);
        clicked = there ? there->text() : "";
        menu.hide();
        return there;
    });
    // A point near the bottom middle counts as the window's background. sendEvent delivers the
    // event at once, so the handler has run before the checks.
    const QPoint background(window->width() / 2, window->height() - 6);
    QContextMenuEvent click(QContextMenuEvent::Mouse, background, window->mapToGlobal(background));
    QCoreApplication::sendEvent(window.get(), &click);

    EXPECT_EQ(clicked, "S&top the Audit");
    // Choosing that item after the run ended must not start a second audit.
    EXPECT_FALSE(run->Running()) << "no second audit";
    EXPECT_TRUE(QTest::qWaitFor([this] { return SystemMenuItem("A&udit All")->isVisible(); }, 10'000))
        << "offered again once the menu has closed";
}

} // namespace

namespace {

TEST_F(AuditCommands, NewModeShowsNoComputerAndReviewsNone)
{
    Open();
    ASSERT_EQ(Text(ctl::NetNameLabel), "GYM-PC01");
    // In New mode, the net name is cleared and the review button is hidden.
    Click(ctl::New);
    EXPECT_EQ(Text(ctl::NetNameLabel), "");
    EXPECT_FALSE(Visible(ctl::AuditSoftware));
    const ExpectModal<CProcessInstalledSoftware> review([](CProcessInstalledSoftware&) { return QDialog::Rejected; });
    // click() reaches the button's handler even though the button is hidden, so this checks that
    // the window itself refuses to open a review.
    window->ControlAs<QPushButton>(ctl::AuditSoftware)->click(); // even were it reached
    EXPECT_EQ(review.Opened(), 0);

    // Cancel brings back the shown computer and its button.
    Click(ctl::Cancel);
    EXPECT_EQ(Text(ctl::NetNameLabel), "GYM-PC01");
    EXPECT_TRUE(Visible(ctl::AuditSoftware));
}

} // namespace

namespace {

// "&Print Audit" from the background menu hands the audit report to the print dialog: the preview
// shows it and printing writes it.
TEST_F(AuditCommands, PrintAuditPrintsTheAuditReportWithItsPreview)
{
    Open();
    const QString file = QString::fromStdString(reg.folder()) + "/audit.pdf";
    int previewPages = 0;
    {
        // The print handler is replaced only within this block. It is restored before the checks.
        const HandlerGuard printing(SetPrintJobHandler, [&](GPrintJob& job) {
            auto* report = dynamic_cast<CAuditReportJob*>(&job);
            // Any job other than the audit report fails, so only that report is printed.
            if (!report)
                return static_cast<int>(GPrintJob::kFailed);
            QPrinter printer;
            // The preview is drawn to count its pages. The PDF is then printed with the report's
            // connection text, so both show the same report.
            CDocumentPreview preview(job, printer, nullptr);
            auto* widget = preview.Dialog().findChild<QPrintPreviewWidget*>();
            widget->updatePreview();
            previewPages = widget->pageCount();
            PdfFileJob<CAuditReportJob> pdf(file);
            pdf.SetConnectionText(report->ConnectionText());
            return pdf.Print();
        });
        SystemMenuItem("&Print Audit")->trigger();
    }
    // The preview and the PDF must both come to one page.
    EXPECT_EQ(previewPages, 1);
    const std::vector<QString> pages = PdfPages(file);
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_TRUE(pages[0].contains("GYM-PC01")) << pages[0].toStdString();
    EXPECT_TRUE(pages[0].contains("POOL-PC02"));
    EXPECT_TRUE(pages[0].contains("Licence summary"));
    EXPECT_TRUE(Messages().empty());
}

} // namespace
