/*
 * Tests of the main window as a whole, covering how it opens demo, older, newer, empty, absent,
 * foreign and read-only register files, what it shows and hides, the SQL it runs on start, its
 * menu, help and exits, and the program's registration switches. Each test opens a fresh window
 * through the fixture, drives controls by id, then reads back texts, positions and the message
 * requests that the fixture's handler collected. Modal windows and questions are answered
 * beforehand through ExpectModal or a message handler, because the window's calls block until they
 * close. The read-only test forks, so that the file permissions bind an ordinary user in the
 * child.
 */
#include "aboutdlg.h"
#include "expectmodal.h"
#include "handlerguard.h"
#include "helpwindow.h"
#include "modalrunner.h"
#include "olderregister.h"
#include "registerfixture.h"
#include "registerversion.h"
#include "windowdriver.h"

#include "trace.h"
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QProcess>
#include <QRegularExpression>
#include <QTextBrowser>
#include <fstream>
#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using MainWindow = RegisterWindowTest;

TEST_F(MainWindow, OpensADemoRegisterOnItsFirstAssetByDescription)
{
    // Sixty demo assets; the window must open on the first by description, at position 1 of 60,
    // with no search condition.
    UseDemoRegister(60);
    Open();
    EXPECT_TRUE(Messages().empty());
    EXPECT_EQ(Position(), "Current Record is 1 of 60");
    const std::string first = reg.scalar("SELECT Description FROM Asset ORDER BY Description LIMIT 1");
    EXPECT_EQ(Text(ctl::Description).toStdString(), first);
    EXPECT_EQ(window->CurrentAssetID(),
              std::stoi(reg.scalar("SELECT Asset_ID FROM Asset ORDER BY Description LIMIT 1")));
    EXPECT_EQ(window->CurrentQuery(), "Select Asset_ID from Asset order by description");
    EXPECT_TRUE(window->SearchCondition().empty());

    // In browse mode these stay hidden; Accept and Cancel appear only while an asset is edited.
    for (ctl::Control hidden :
         {ctl::Accept, ctl::Cancel, ctl::AuditProgress, ctl::NetNameSearch, ctl::AuditAll, ctl::PrintAudit,
          ctl::SoftwareList, ctl::NetFindAll, ctl::SyncSage, ctl::Depreciate, ctl::MinimizeBox})
        EXPECT_FALSE(Visible(hidden)) << ControlId(hidden).Name();
    for (ctl::Control shown : {ctl::First, ctl::Previous, ctl::Next, ctl::Last, ctl::New, ctl::Del, ctl::Find,
                               ctl::DueTest, ctl::CertExp, ctl::AssetList, ctl::Certificates, ctl::Maintenance,
                               ctl::Exit, ctl::Help, ctl::CloseBox, ctl::DepartmentDots})
        EXPECT_TRUE(Visible(shown)) << ControlId(shown).Name();
    // Typing longer text into these fields is cut to these lengths.
    EXPECT_EQ(window->ControlAs<QLineEdit>(ctl::AssetTag)->maxLength(), 20);
    EXPECT_EQ(window->ControlAs<QLineEdit>(ctl::Description)->maxLength(), 100);
    EXPECT_EQ(window->ControlAs<QLineEdit>(ctl::SerialNumber)->maxLength(), 50);
    EXPECT_FALSE(window->Modified());

    // A look at the finished window, kept beside the test for whoever wants to see it.
    QImage shot = window->grab().toImage().convertToFormat(QImage::Format_ARGB32);
    EXPECT_EQ(shot.size(), window->size());
    QImage outline(shot.size(), QImage::Format_Grayscale8);
    outline.fill(Qt::black);
    QPainter painter(&outline);
    painter.setClipRegion(window->mask());
    painter.fillRect(outline.rect(), Qt::white);
    painter.end();
    EXPECT_EQ(outline.pixelColor(0, 0), QColor(Qt::black)); // the corners are cut away
    shot.setAlphaChannel(outline);
    shot.save(QDir(QString::fromStdString(reg.folder())).filePath("../main-window.png"));
}

TEST_F(MainWindow, AnOlderRegisterIsUpgradedOnOpeningAndSaysSoOnce)
{
    // Deletes the register and its WAL and shared-memory files before a version-1 file is made at
    // the same path, so no old journal joins the new file.
    for (const char* file : {"", "-wal", "-shm"})
        std::remove((reg.path() + file).c_str());
    MakeVersion1Register(reg.path());
    reg.exec("INSERT INTO Asset (Asset_ID, Company_Asset_ID, Description) VALUES (1, 'T-1', 'Rower')");
    Open();
    ASSERT_EQ(messages.size(), 1u);
    // The one message names the old and new versions and the backup's file name, which ends with
    // the old version number.
    EXPECT_EQ(messages[0].text.toStdString(), "The register VELMOR.adb was upgraded from version 1 to version " +
                                                  std::to_string(kRegisterVersion) +
                                                  " for this program. A copy of it as it was is "
                                                  "VELMOR.adb.before-upgrade-1.");
    EXPECT_EQ(messages[0].icon, MessageIcon::Information);
    EXPECT_EQ(Text(ctl::Description), "Rower");
    EXPECT_EQ(reg.scalar("PRAGMA user_version"), std::to_string(kRegisterVersion));
    // The backup is read directly to show it still holds the data as it was.
    EXPECT_EQ(RegisterScalar(reg.path() + ".before-upgrade-1", "SELECT Description FROM Asset"), "Rower");
    // Opening a second time must add no message, since the file is now at the current version.
    Open();
    EXPECT_EQ(messages.size(), 1u);
}

struct NewerAnswer {
    const char* name;
    QMessageBox::StandardButton answer;
    const char* shown; // the description the window shows
};

void PrintTo(const NewerAnswer& c, std::ostream* os) { *os << c.name; }

class NewerRegister : public MainWindow, public ::testing::WithParamInterface<NewerAnswer> {};

TEST_P(NewerRegister, IsOpenedForReadingOnlyWhenTheUserAgrees)
{
    // The register's user_version is set one above the highest version this program knows.
    const std::string newer = std::to_string(kRegisterVersion + 1);
    reg.exec("INSERT INTO Asset (Asset_ID, Company_Asset_ID, Description) VALUES (1, 'T-1', 'Rower');"
             "PRAGMA user_version = " +
             newer);
    std::vector<MessageRequest> asked;
    {
        // The guard replaces the fixture's handler only for Open, so the one question gets this
        // case's answer. The later save refusal is then collected in `messages` again.
        const HandlerGuard answers(SetMessageHandler, [&](const MessageRequest& request) {
            asked.push_back(request);
            return GetParam().answer;
        });
        Open();
    }
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].buttons, MessageButtons::YesNo);
    EXPECT_TRUE(asked[0].text.startsWith(QString::fromStdString(
        "The register VELMOR.adb is of version " + newer +
        ", made by a newer program; this program knows registers up to version " + std::to_string(kRegisterVersion))))
        << asked[0].text.toStdString();
    // On No nothing is loaded and the description stays empty; on Yes the window opens read only
    // and a save is refused with a message.
    EXPECT_EQ(Text(ctl::Description), GetParam().shown);
    if (GetParam().answer == QMessageBox::Yes) {
        EXPECT_TRUE(window->TitleBandSubtitle().contains("read only")) << window->TitleBandSubtitle().toStdString();
        Type(ctl::Description, "Changed");
        Click(ctl::Accept);
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_TRUE(messages[0].text.contains("open for reading only")) << messages[0].text.toStdString();
    }
    // Whatever the answer, neither the data nor the file's version changes.
    EXPECT_EQ(reg.scalar("SELECT Description FROM Asset"), "Rower");
    EXPECT_EQ(reg.scalar("PRAGMA user_version"), newer);
}

INSTANTIATE_TEST_SUITE_P(MainWindow, NewerRegister,
                         ::testing::Values(NewerAnswer{"Yes", QMessageBox::Yes, "Rower"},
                                           NewerAnswer{"No", QMessageBox::No, ""}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MainWindow, EveryNamedControlIsOnTheWindow)
{
    Open();
    // Compares every enumerator of ctl::Control with the controls on the window; the list of
    // missing ones must be empty.
    EXPECT_EQ(MissingControls(*window, QMetaEnum::fromType<ctl::Control>()), std::vector<std::string>{});
}

TEST_F(MainWindow, StartUpRunsEachQueryOnceAndAStepOnlyTheAssetQuery)
{
    UseDemoRegister(30);
    const std::string traceFile = reg.folder() + "/trace.txt";
    SetTraceDestination(traceFile);
    Open();
    Click(ctl::Next);
    SetTraceDestination("");
    std::ifstream trace(traceFile);
    std::vector<std::string> statements;
    for (std::string line; std::getline(trace, line);)
        if (line.find(" SQL ") != std::string::npos)
            statements.push_back(line);
    // Exactly ten statements: five lookup fills from Department (0) to Asset_Status (4), the set's
    // id query (5), the first asset by id (6), two counts for the title band (7, 8), and for Next
    // only one more asset query (9).
    ASSERT_EQ(statements.size(), 10u);
    EXPECT_NE(statements[0].find("FROM Department"), std::string::npos);
    EXPECT_NE(statements[4].find("FROM Asset_Status"), std::string::npos);
    EXPECT_NE(statements[5].find("Select Asset_ID from Asset order by description"), std::string::npos);
    EXPECT_NE(statements[6].find("WHERE (((Asset.Asset_ID)="), std::string::npos);
    EXPECT_NE(statements[7].find("Select Count(*)"), std::string::npos); // the title band's due counts
    EXPECT_NE(statements[8].find("Select Count(*)"), std::string::npos);
    EXPECT_NE(statements[9].find("WHERE (((Asset.Asset_ID)="), std::string::npos);
}

TEST_F(MainWindow, AnEmptyRegisterOpensOnAnEmptyFormAtOneOfNone)
{
    Open();
    // An empty register gives one message and browses at "1 of 0". Last moves to "0 of 0" and
    // First back to "1 of 0".
    EXPECT_EQ(Messages(), std::vector<QString>{"No Records were returned"});
    EXPECT_EQ(messages[0].caption, "Items List");
    EXPECT_EQ(Position(), "Current Record is 1 of 0");
    EXPECT_EQ(Text(ctl::Description), "");
    EXPECT_FALSE(Visible(ctl::Accept)); // browse mode, not edit mode
    Click(ctl::Last);
    EXPECT_EQ(Position(), "Current Record is 0 of 0");
    Click(ctl::First);
    EXPECT_EQ(Position(), "Current Record is 1 of 0");
}

TEST_F(MainWindow, AMissingRegisterIsOneMessageSayingWhereAndHowToMakeOne)
{
    std::remove(reg.path().c_str());
    Open();
    ASSERT_EQ(messages.size(), 1u);
    // The message names the current folder, which SetUp made the register's folder, and the
    // command that makes a register. New and Cancel must not add a second message.
    EXPECT_TRUE(messages[0].text.contains(QDir::currentPath())) << messages[0].text.toStdString();
    EXPECT_TRUE(messages[0].text.contains("tamberly-db create")) << messages[0].text.toStdString();
    EXPECT_EQ(Position(), "Current Record is 1 of 0");
    Click(ctl::New); // the steps that can only fail the same way say nothing more
    Click(ctl::Cancel);
    EXPECT_EQ(messages.size(), 1u);
}

TEST_F(MainWindow, AFileThatIsNoRegisterIsOneMessage)
{
    // Overwrites the register path with plain text, so the file exists but is not a database.
    std::ofstream(reg.path(), std::ios::trunc) << "This is a letter, not a register.\n";
    Open();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_TRUE(messages[0].text.startsWith("The file opened as the register is not a register"))
        << messages[0].text.toStdString();
    Click(ctl::New);
    EXPECT_EQ(messages.size(), 1u);
}

TEST_F(MainWindow, AnEmptyNetworkNameShowsNoNameInTheTitleBand)
{
    // Asset 1 ("Bare") sorts first and has an empty network name, which hides the label; asset 2
    // shows its name.
    reg.exec("INSERT INTO Asset (Asset_ID, Description, Net_Name) VALUES (1, 'Bare', ''), (2, 'Named', 'GYM-PC01')");
    Open();
    EXPECT_FALSE(Visible(ctl::NetNameLabel));
    Click(ctl::Next);
    EXPECT_TRUE(Visible(ctl::NetNameLabel));
    EXPECT_EQ(Text(ctl::NetNameLabel), "GYM-PC01");
}

TEST_F(MainWindow, TheBackgroundMenuOpensTheAboutBox)
{
    Open();
    QString seen;
    const ExpectModal<CAboutDlg> answer([&](CAboutDlg& dialog) {
        seen = dialog.windowTitle();
        EXPECT_NE(dialog.findChild<QLabel*>()->parent(), nullptr);
        return QDialog::Accepted;
    });
    QAction* about = nullptr;
    // The item is found by its exact text, including the & marking the mnemonic.
    for (QAction* action : window->SystemMenu()->actions())
        if (action->text() == "&About Tamberly...")
            about = action;
    ASSERT_TRUE(about);
    about->trigger();
    EXPECT_EQ(seen, "About Tamberly");
}

TEST_F(MainWindow, HelpOpensTheUserGuide)
{
    Open();
    QString title;
    const ExpectModal<CHelpWindow> answer([&](CHelpWindow& help) {
        title = help.browser()->documentTitle();
        return QDialog::Rejected;
    });
    Click(ctl::Help);
    EXPECT_EQ(title, "Tamberly Help");
}

TEST(UserGuide, EveryPageItLinksToIsThere)
{
    // Checks the help pages stored as resources under :/help. The pattern captures each href
    // target up to a quote, '#' or ':', so a link to a section of a page is checked against the
    // page itself.
    const QStringList pages = QDir(":/help").entryList({"*.html"});
    ASSERT_TRUE(pages.contains("index.html"));
    const QRegularExpression link(R"(href="([^"#:]+))");
    for (const QString& page : pages) {
        QFile file(":/help/" + page);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << page.toStdString();
        const QString text = QString::fromUtf8(file.readAll());
        for (auto found = link.globalMatch(text); found.hasNext();) {
            const QString target = found.next().captured(1);
            EXPECT_TRUE(QFile::exists(":/help/" + target))
                << page.toStdString() << " links to " << target.toStdString();
        }
    }
}

TEST_F(MainWindow, ExitAndCloseEndTheWindow)
{
    // Each button is tried on a freshly opened window; both must hide it with a Rejected result.
    for (ctl::Control button : {ctl::Exit, ctl::CloseBox}) {
        Open();
        Click(button);
        EXPECT_FALSE(window->isVisible()) << ControlId(button).Name();
        EXPECT_EQ(window->result(), QDialog::Rejected);
    }
}

// What the child that opens a read-only register reports back.
enum ReadOnlyResult { kBrowsedAndRefused = 0, kMessagesAtStart, kNotAllShown, kSaveNotRefused, kNotSaidAtStart };

TEST_F(MainWindow, ARegisterOnAReadOnlyMediumOpensForBrowsingAndSaysWhySavesFail)
{
    reg.exec("INSERT INTO Asset (Asset_ID, Company_Asset_ID, Description) VALUES (1, 'T-1', 'Bike'), "
             "(2, 'T-2', 'Rower')");
    // The file becomes read-only and the folder unwritable, so neither the register nor any side
    // file beside it can be written.
    ASSERT_EQ(chmod(reg.path().c_str(), 0444), 0);
    ASSERT_EQ(chmod(reg.folder().c_str(), 0555), 0);
    // Permission bits do not bind the superuser: the window opens in a child that is an ordinary user.
    const pid_t child = fork();
    if (child == 0) {
        // When the child runs as root it drops its extra groups, then its group and user ids,
        // before opening. If that fails it exits with 100, which is no ReadOnlyResult value, so
        // the parent's expectation fails.
        if (geteuid() == 0 && (setgroups(0, nullptr) != 0 || setgid(65534) != 0 || setuid(65534) != 0))
            _exit(100);
        Open();
        if (!messages.empty())
            _exit(kMessagesAtStart);
        if (!window->TitleBandSubtitle().contains("read only"))
            _exit(kNotSaidAtStart);
        Click(ctl::Last);
        if (Position() != "Current Record is 2 of 2" || Text(ctl::Description) != "Rower")
            _exit(kNotAllShown);
        Type(ctl::Description, "Rower, serviced");
        Click(ctl::Accept);
        // The save counts as refused only with exactly one read-only message while the edit is
        // still pending.
        const bool refused =
            messages.size() == 1 && messages[0].text.contains("open for reading only") && window->Modified();
        _exit(refused ? kBrowsedAndRefused : kSaveNotRefused);
    }
    int status = -1;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // Permissions are restored before any assertion can return early, so the folder and file can
    // be removed after the test.
    chmod(reg.folder().c_str(), 0700);
    chmod(reg.path().c_str(), 0644);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), kBrowsedAndRefused);
    // Afterwards no WAL, shared-memory or rollback-journal file may exist beside the register, so
    // opening it wrote nothing there.
    for (const char* left : {"-wal", "-shm", "-journal"})
        EXPECT_FALSE(QFile::exists(QString::fromStdString(reg.path() + left))) << left;
}

TEST(TamberlyProgram, RegistrationSwitchesReportNothingToRegisterAndExit)
{
    // Each switch starts the built program in its own process, which must end within 20 seconds
    // with exit code 0 and say on standard output that there is no automation object.
    for (const char* argument : {"/Register", "/Unregister", "-RegServer", "-UnregServer", "/regserver"}) {
        QProcess program;
        program.start(TAMBERLY_PROGRAM, {argument});
        ASSERT_TRUE(program.waitForFinished(20000)) << argument;
        EXPECT_EQ(program.exitCode(), 0) << argument;
        EXPECT_TRUE(program.readAllStandardOutput().contains("no automation object")) << argument;
    }
}

} // namespace
