/*
 * Drives the sample disc end to end through the main screen, as a user would. The fixture makes
 * the disc folder current and points XDG_DATA_HOME at a fresh folder, so the product and the
 * system32 folder both land inside that folder; it also sets three other variables for its
 * lifetime. Each test presses Install on a first screen and Upgrade on a second, then runs the
 * installed program and compares its output and files with the disc's. The last test starts the
 * installer from another folder and reads the settings it prints.
 */
#include "capturedmessages.h"
#include "colourlabel.h"
#include "installseams.h"
#include "mainscreen.h"
#include "programs.h"
#include "screenguards.h"
#include "testfiles.h"
#include "testprograms.h"

#include <QDir>
#include <QLabel>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QTest>
#include <filesystem>
#include <gtest/gtest.h>

namespace quorrel {

namespace {

// The sample disc as a user meets it: nothing installed yet, every location at its XDG default.
class SampleDiscTest : public ::testing::Test {
protected:
    void SetUp() override { QDir::setCurrent(SAMPLE_DISC_FOLDER); }
    // savedFolder is captured when the fixture is built, before SetUp changes the current folder,
    // so this undoes the change even for a test that moved to a folder of its own.
    void TearDown() override { QDir::setCurrent(savedFolder); }

    std::unique_ptr<CDlg_MainScreen> OpenScreen()
    {
        auto screen = std::make_unique<CDlg_MainScreen>();
        // Pauses are replaced by a no-op, and registration goes through the disc's own program.
        screen->SetPause([](int) {});
        screen->SetRegistrationProgram(SAMPLE_DISC_FOLDER "/quorrel-register");
        // Opening a file runs it and waits for it; the test fails unless that program exits with
        // code 0.
        screen->SetOpenProgram([](const std::string& program) { EXPECT_EQ(WaitForProgram(OpenFile(program)), 0); });
        return screen;
    }

    static std::string Run(const std::string& program)
    {
        QProcess process;
        process.start(QString::fromStdString(program), {});
        // A program still running after 60 seconds yields whatever it had printed by then.
        process.waitForFinished(60000);
        return process.readAllStandardOutput().toStdString();
    }

    TestFolder data;
    EnvironmentScope dataHome{"XDG_DATA_HOME", data.path()};
    EnvironmentScope windows{"QUORREL_WINDIR", ""};
    EnvironmentScope registry{"TAMBERLY_REGISTRY_ROOT", ""};
    EnvironmentScope version{"QUORREL_WINVER", ""};
    QString savedFolder = QDir::currentPath();
    std::string product = data / "Marlowby";
    std::string system32 = data / "quorrel/windows/system32";
};

TEST_F(SampleDiscTest, InstallsThenUpgradesTheProduct)
{
    auto first = OpenScreen();
    EXPECT_TRUE(FindControl(*first, ScreenControl::Upgrade)->isHidden()) << "nothing is installed yet";
    QTest::mouseClick(FindControl(*first, ScreenControl::Install), Qt::LeftButton);
    EXPECT_EQ(Run(product + "/Marlowby.exe"), "Marlowby Club Manager 1.0\n");
    EXPECT_EQ(ReadTestFile(system32 + "/MBInstLog.txt"), "Test \nWin XP \n");

    auto second = OpenScreen();
    // The second screen reads back the folder that the first install recorded, and that is why its
    // Upgrade button shows.
    EXPECT_EQ(second->Settings().installedFolder, product);
    ASSERT_FALSE(FindControl(*second, ScreenControl::Upgrade)->isHidden());
    CapturedMessages messages;
    QTest::mouseClick(FindControl(*second, ScreenControl::Upgrade), Qt::LeftButton);

    EXPECT_TRUE(messages.shown.empty());
    EXPECT_EQ(Run(product + "/Marlowby.exe"), "Marlowby Club Manager 2.0\n");
    EXPECT_EQ(ReadTestFile(product + "/ReadMe.txt"), ReadTestFile(SAMPLE_DISC_FOLDER "/upgrade/ReadMe.txt"));
    EXPECT_EQ(ReadTestFile(system32 + "/MBData.dll"), ReadTestFile(SAMPLE_DISC_FOLDER "/upgrade/MBData.dll"));
    // After an upgrade with no failure, the status goes back to the plain word Status.
    EXPECT_EQ(FindControl<QLabel>(*second, ScreenControl::Status)->text(), "Status");
}

TEST_F(SampleDiscTest, RefusesToUpgradeWhileTheProductRuns)
{
    auto first = OpenScreen();
    QTest::mouseClick(FindControl(*first, ScreenControl::Install), Qt::LeftButton);
    RunningTestProgram running(product + "/Marlowby.exe", {"--wait"});

    auto second = OpenScreen();
    CapturedMessages messages(MessageAnswer::kCancel);
    QTest::mouseClick(FindControl(*second, ScreenControl::Upgrade), Qt::LeftButton);
    // The program is stopped only after the click, so it was still running while the upgrade
    // looked for it.
    running.Stop();

    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_NE(messages.shown[0].text.find("Please close Marlowby.exe"), std::string::npos);
    EXPECT_EQ(Run(product + "/Marlowby.exe"), "Marlowby Club Manager 1.0\n");
}

// The sample disc with one file of the upgrade missing, as a disc that was burnt badly.
TEST_F(SampleDiscTest, AnUpgradeWithAMissingItemShowsWhichItemFailed)
{
    TestFolder badDisc;
    std::filesystem::copy(SAMPLE_DISC_FOLDER, badDisc.path(), std::filesystem::copy_options::recursive);
    std::filesystem::remove(badDisc / "upgrade/MBData.dll");
    QDir::setCurrent(QString::fromStdString(badDisc.path()));
    auto first = OpenScreen();
    // Each screen here uses the copy's registration program in place of the sample disc's one that
    // OpenScreen set.
    first->SetRegistrationProgram(badDisc / "quorrel-register");
    QTest::mouseClick(FindControl(*first, ScreenControl::Install), Qt::LeftButton);

    auto second = OpenScreen();
    second->SetRegistrationProgram(badDisc / "quorrel-register");
    QString shown;
    // The real message box is built and handed to this runner, which keeps the text of Qt's own
    // label and presses Ok, so the box never waits for a user.
    RealMessageBoxes boxes([&shown](QDialog& box) {
        shown = box.findChild<QLabel*>("qt_msgbox_label")->text();
        static_cast<QMessageBox&>(box).button(QMessageBox::Ok)->click();
        return box.result();
    });
    QTest::mouseClick(FindControl(*second, ScreenControl::Upgrade), Qt::LeftButton);

    EXPECT_TRUE(shown.contains(QString::fromStdString("\nMBData.dll: the copy failed: cannot open " + badDisc.path() +
                                                      "/upgrade/MBData.dll: No such file or directory")))
        << shown.toStdString();
    const auto* status = FindControl<CColourLabel>(*second, ScreenControl::Status);
    EXPECT_EQ(status->text(), "Quorrel Upgrade of Marlowby. Upgrading Complete, 1 item failed");
    EXPECT_EQ(status->Shown().lines, QStringList{status->text()}) << "the whole status shows";
    EXPECT_EQ(Run(product + "/Marlowby.exe"), "Marlowby Club Manager 2.0\n") << "the other items were upgraded";
}

TEST(SampleDisc, StartedFromAnotherFolderReadsTheDiscBesideTheProgram)
{
    TestFolder elsewhere;
    QProcess install;
    install.setWorkingDirectory(QString::fromStdString(elsewhere.path()));
    install.start(SAMPLE_DISC_FOLDER "/install", {"--show-config"});
    // The installer must end on its own; otherwise the output checks below would read a partial
    // answer.
    ASSERT_TRUE(install.waitForFinished(60000));
    const std::string output = install.readAllStandardOutput().toStdString();
    EXPECT_NE(output.find("\nTitle=Marlowby Club Manager\n"), std::string::npos) << output;
    EXPECT_NE(output.find("\nUpgradeItemCount=3\n"), std::string::npos) << output;
    // The disc folder printed last is the one beside the program, not the working folder the
    // process was started in.
    EXPECT_TRUE(output.ends_with("\nDiscFolder=" SAMPLE_DISC_FOLDER "\n")) << output;
    EXPECT_EQ(install.readAllStandardError().toStdString(), "");
}

} // namespace

} // namespace quorrel
