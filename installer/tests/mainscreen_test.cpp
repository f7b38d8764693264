/*
 * Tests the installer's main screen, CDlg_MainScreen. Each test makes a disc folder the current
 * folder and gives the screen its own registry, Windows folder and Windows version through
 * environment variables. MakeScreen replaces the screen's pause and program-opening hooks with
 * recorders, so tests can see each pause length and each program the screen would open, without
 * waiting or starting anything. Dialogs and message boxes reach callbacks through AnsweredWindows
 * and RealMessageBoxes, which inspect and answer them. The tests cover the configured texts and
 * look, which buttons are shown, dragging, highlighting, keys, prerequisites, and the Upgrade run
 * that replaces installed files and reports on the status line.
 */
#include "colourlabel.h"
#include "filereplacement.h"
#include "installmessage.h"
#include "installprocessdlg.h"
#include "installseams.h"
#include "mainscreen.h"
#include "screenguards.h"
#include "skinbutton.h"
#include "testfiles.h"
#include "testprograms.h"
#include "windowsinfo.h"

#include <QAccessible>
#include <QDir>
#include <QFontInfo>
#include <QFontMetrics>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>
#include <optional>

namespace quorrel {

namespace {

// What a label shows a reader: its text as plain text, after any markup was applied.
QString ShownText(QWidget* label) { return QAccessible::queryAccessibleInterface(label)->text(QAccessible::Name); }

// A disc folder as the current folder, with this computer's registry and Windows folder of its own.
class MainScreenTest : public ::testing::Test {
protected:
    // The screen reads the configuration from the current folder, as the default test shows with
    // its status naming disc/Quorrel.ini.
    void SetUp() override { QDir::setCurrent(QString::fromStdString(disc.path())); }
    // savedFolder is captured when the fixture is built, before SetUp changes the current folder.
    void TearDown() override { QDir::setCurrent(savedFolder); }

    // The install lines go into [Install] after ProjectName=Marlowby. The upgrade lines follow
    // UpgradePath=upgrade, which is relative and so resolves on the disc.
    void WriteConfiguration(const std::string& install, const std::string& upgrade)
    {
        WriteTestFile(disc / "Quorrel.ini", "[Settings]\nUseIni=Marlowby.ini\n");
        WriteTestFile(disc / "Marlowby.ini",
                      "[Settings]\nTitle=Marlowby Club Manager\n[Install]\nProjectName=Marlowby\n" + install +
                          "[Upgrade]\nUpgradePath=upgrade\n" + upgrade);
    }

    // Creates the installed folder and a registry export with LF line ends; the settings tests use
    // CRLF, so both kinds of line end are read.
    void RecordInstalledProduct(const std::string& project = "Marlowby")
    {
        MakeTestFolder(installed);
        const std::string computer = registry / GetComputerName();
        MakeTestFolder(computer);
        WriteTestFile(computer + "/marlowby.reg", "Windows Registry Editor Version 5.00\n\n"
                                                  "[HKEY_LOCAL_MACHINE\\SYSTEM\\" +
                                                      project + "]\n\"InstallPath\"=\"" + installed + "\"\n");
    }

    std::unique_ptr<CDlg_MainScreen> MakeScreen()
    {
        auto screen = std::make_unique<CDlg_MainScreen>();
        // Recording instead of pausing keeps the tests fast and lets them check each pause length.
        screen->SetPause([this](int milliseconds) { pauses.push_back(milliseconds); });
        screen->SetOpenProgram([this](const std::string& program) { opened.push_back(program); });
        return screen;
    }

    static QString Text(const CDlg_MainScreen& screen, ScreenControl control)
    {
        return FindControl<QLabel>(screen, control)->text();
    }
    static bool Hidden(const CDlg_MainScreen& screen, ScreenControl control)
    {
        return FindControl(screen, control)->isHidden();
    }
    static void Click(const CDlg_MainScreen& screen, ScreenControl control)
    {
        QTest::mouseClick(FindControl(screen, control), Qt::LeftButton);
    }

    TestFolder disc;
    TestFolder registry;
    TestFolder windows;
    TestFolder product;
    std::string installed = product / "Marlowby";
    EnvironmentScope registryRoot{"TAMBERLY_REGISTRY_ROOT", registry.path()};
    EnvironmentScope windowsFolder{"QUORREL_WINDIR", windows.path()};
    // NT 5.0 is the default version. The Install test expects it to log as "Win 2000" and to need
    // no prerequisites.
    EnvironmentScope version{"QUORREL_WINVER", "NT 5.0"};
    QString savedFolder = QDir::currentPath();
    std::vector<int> pauses;
    std::vector<std::string> opened;
};

// With no file, the screen shows its defaults, explains why on the status line, and hides Upgrade
// and MSDE with empty texts.
TEST_F(MainScreenTest, WithoutAConfigurationFileShowsTheDefaults)
{
    auto screen = MakeScreen();
    EXPECT_EQ(Text(*screen, ScreenControl::Title), "Fennick Software");
    EXPECT_EQ(Text(*screen, ScreenControl::Instruction), "Select 'Install', 'Upgrade' or 'Cancell'");
    EXPECT_EQ(Text(*screen, ScreenControl::InstallText), "Install Programme");
    EXPECT_EQ(Text(*screen, ScreenControl::CancelText), "Cancel and return to view disk contents");
    EXPECT_EQ(Text(*screen, ScreenControl::Status),
              QString::fromStdString("Cannot read " + disc / "Quorrel.ini" + ": No such file or directory"))
        << "the user is told why the screen shows its defaults";
    EXPECT_FALSE(Hidden(*screen, ScreenControl::Install));
    EXPECT_FALSE(Hidden(*screen, ScreenControl::Cancel));
    EXPECT_TRUE(Hidden(*screen, ScreenControl::Upgrade));
    EXPECT_EQ(Text(*screen, ScreenControl::UpgradeText), "");
    EXPECT_TRUE(Hidden(*screen, ScreenControl::Msde));
    EXPECT_EQ(Text(*screen, ScreenControl::MsdeText), "");
    EXPECT_EQ(screen->windowTitle(), "Quorrel Ltd");
    EXPECT_EQ(screen->size(), QSize(632, 486));
    EXPECT_TRUE(screen->windowFlags() & Qt::FramelessWindowHint);
}

// The mask cuts out the colour key and the disc's hole but keeps the disc above the panel. grab
// still paints the key colour at (620, 8), although that point is outside the mask.
TEST_F(MainScreenTest, PaintsTheConfiguredLook)
{
    WriteConfiguration("MSDELabel=Install the database engine\nUpdateLabel=Upgrade Marlowby to version 2.0\n",
                       "UpgradeItem1=ReadMe.txt/ProgramFiles\n");
    RecordInstalledProduct();
    auto screen = MakeScreen();
    using enum ScreenControl;
    for (ScreenControl control : {Title, Instruction, InstallText, UpgradeText, CancelText, MsdeText}) {
        auto* label = FindControl<CColourLabel>(*screen, control);
        EXPECT_EQ(label->TextColour(), QColor(200, 255, 255)) << ObjectName(control);
        EXPECT_EQ(label->BackgroundColour(), QColor(35, 61, 96)) << ObjectName(control);
    }
    EXPECT_EQ(FindControl<CColourLabel>(*screen, Status)->BackgroundColour(), QColor(63, 104, 134));
    for (ScreenControl control : {Title, Upgrade, Install, Cancel, Msde}) {
        const QFont font = FindControl(*screen, control)->font();
        EXPECT_EQ(font.family(), "Verdana") << ObjectName(control);
        EXPECT_EQ(font.pixelSize(), 16) << ObjectName(control);
        EXPECT_EQ(font.weight(), QFont::Bold) << ObjectName(control);
    }
    // The colour key is cut out: the corner beside the disc is not part of the window.
    EXPECT_FALSE(screen->mask().contains(QPoint(620, 8)));
    EXPECT_FALSE(screen->mask().contains(QPoint(104, 104))) << "the disc's hole";
    EXPECT_TRUE(screen->mask().contains(QPoint(300, 300)));
    EXPECT_TRUE(screen->mask().contains(QPoint(104, 30))) << "the disc stands above the panel";

    const QPixmap picture = screen->grab();
    if (const char* path = std::getenv("QUORREL_SCREENSHOT"))
        picture.save(path);
    EXPECT_EQ(picture.toImage().pixelColor(620, 8), QColor(0, 255, 0));
}

// The cases share one set of folders, so the case with nothing installed deletes the export an
// earlier case wrote.
TEST_F(MainScreenTest, ShowsUpgradeOnlyWithItemsAndAnInstalledProduct)
{
    struct Case {
        const char* name;
        bool items;
        bool installedProduct;
        bool shown;
    };
    const Case cases[] = {
        {"items and installed product", true, true, true},
        {"items, nothing installed", true, false, false},
        {"installed, no items", false, true, false},
    };
    for (const auto& c : cases) {
        WriteConfiguration("UpdateLabel=Upgrade Marlowby\n", c.items ? "UpgradeItem1=ReadMe.txt/ProgramFiles\n" : "");
        if (c.installedProduct)
            RecordInstalledProduct();
        else
            std::remove((registry / GetComputerName() + "/marlowby.reg").c_str());
        auto screen = MakeScreen();
        EXPECT_EQ(!Hidden(*screen, ScreenControl::Upgrade), c.shown) << c.name;
        EXPECT_EQ(Text(*screen, ScreenControl::UpgradeText), c.shown ? "Upgrade Marlowby" : "") << c.name;
    }
}

// Clicking MSDE must not close the screen, change the status or open a program.
TEST_F(MainScreenTest, TheMsdeButtonIsShownWithItsTextAndDoesNothing)
{
    WriteConfiguration("MSDELabel=Install the database engine\n", "");
    auto screen = MakeScreen();
    screen->show();
    EXPECT_FALSE(Hidden(*screen, ScreenControl::Msde));
    EXPECT_EQ(Text(*screen, ScreenControl::MsdeText), "Install the database engine");
    Click(*screen, ScreenControl::Msde);
    EXPECT_TRUE(screen->isVisible());
    EXPECT_EQ(Text(*screen, ScreenControl::Status), "Status");
    EXPECT_TRUE(opened.empty());
}

// Each drag moves the pointer by (40, 25). The window must move by exactly that for the background
// and a label, and not at all for a button.
TEST_F(MainScreenTest, DraggingTheBackgroundOrALabelMovesTheWindowButAButtonDoesNot)
{
    auto screen = MakeScreen();
    screen->move(100, 100);
    screen->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(screen.get()));
    struct Case {
        const char* name;
        std::optional<ScreenControl> control; // none for the background
        bool moves;
    };
    const Case cases[] = {{"background", std::nullopt, true},
                          {"title label", ScreenControl::Title, true},
                          {"Install button", ScreenControl::Install, false}};
    for (const auto& c : cases) {
        QWidget* target = c.control ? FindControl(*screen, *c.control) : screen.get();
        const QPoint grip = c.control ? target->rect().center() : QPoint(300, 200);
        const QPoint before = screen->pos();
        QTest::mousePress(target, Qt::LeftButton, {}, grip);
        QTest::mouseMove(target, grip + QPoint(40, 25));
        QTest::mouseRelease(target, Qt::LeftButton, {}, grip + QPoint(40, 25));
        EXPECT_EQ(screen->pos() - before, c.moves ? QPoint(40, 25) : QPoint(0, 0)) << c.name;
    }
}

// The highlight follows the pointer onto the button and goes away when the pointer moves to the
// background.
TEST_F(MainScreenTest, AButtonLightsUpWhileThePointerIsOverIt)
{
    auto screen = MakeScreen();
    screen->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(screen.get()));
    auto* install = FindControl<CSkinButton>(*screen, ScreenControl::Install);
    EXPECT_FALSE(install->IsHighlighted());
    QTest::mouseMove(install, install->rect().center());
    EXPECT_TRUE(install->IsHighlighted());
    QTest::mouseMove(screen.get(), QPoint(300, 200));
    EXPECT_FALSE(install->IsHighlighted());
}

// Under NT 5.0, Install opens Setup.exe and writes a three-line log in windows/system32. Under NT
// 4.0 the prerequisite dialog appears first, and declining it stops before setup.
TEST_F(MainScreenTest, InstallOpensSetupOnlyWhenThePrerequisitesAllowIt)
{
    auto screen = MakeScreen();
    Click(*screen, ScreenControl::Install);
    EXPECT_EQ(opened, std::vector<std::string>{disc / "Setup.exe"});
    EXPECT_EQ(ReadTestFile(windows / "system32/MBInstLog.txt"), "Test \nWin 2000 \nComplete \n");

    EnvironmentScope ntFour("QUORREL_WINVER", "NT 4.0");
    QString caption;
    AnsweredWindows declined([&caption](QDialog& dialog) {
        caption = dialog.windowTitle();
        FindControl<QPushButton>(dialog, ConfirmControl::Cancel)->click();
        return dialog.result();
    });
    opened.clear();
    Click(*screen, ScreenControl::Install);
    EXPECT_EQ(caption, "Pre-requisite install");
    EXPECT_TRUE(opened.empty()) << "declining the prerequisites stops before setup";
}

// The checks run inside the callback while the dialog is up. Cancel is clicked only if it was
// found, so the dialog is always answered.
TEST_F(MainScreenTest, ThePrerequisitesDialogLooksLikeTheScreen)
{
    EnvironmentScope ntFour("QUORREL_WINVER", "NT 4.0");
    auto screen = MakeScreen();
    AnsweredWindows answers([](QDialog& dialog) {
        dialog.show();
        EXPECT_EQ(dialog.windowTitle(), "Pre-requisite install");
        EXPECT_FALSE(dialog.windowFlags() & Qt::WindowMaximizeButtonHint) << "no maximise button";
        EXPECT_EQ(dialog.minimumSize(), dialog.maximumSize()) << "a fixed size";
        EXPECT_EQ(dialog.palette().color(QPalette::Window), QColor(35, 61, 96));
        EXPECT_EQ(dialog.palette().color(QPalette::WindowText), QColor(200, 255, 255));
        EXPECT_NE(FindControl<CSkinButton>(dialog, ConfirmControl::Ok), nullptr);
        auto* cancel = FindControl<CSkinButton>(dialog, ConfirmControl::Cancel);
        EXPECT_NE(cancel, nullptr);
        if (cancel)
            cancel->click();
        return dialog.result();
    });
    Click(*screen, ScreenControl::Install);
    EXPECT_TRUE(opened.empty());
}

struct BoxCase {
    const char* name;
    const char* text;
    MessageIcon icon;
};

void PrintTo(const BoxCase& c, std::ostream* out) { *out << c.name; }

class MessageBoxLookTest : public ::testing::TestWithParam<BoxCase> {};

// Each line of a box's text stays one line, a short text does not leave the caption cut, and the
// box has the screen's colours.
TEST_P(MessageBoxLookTest, KeepsEachLineWholeInTheScreensColours)
{
    // Each line must fit the label's width unbroken, the box must be at least three times the
    // caption's width, and the colours must match the screen's.
    const QString text = QString::fromUtf8(GetParam().text);
    RealMessageBoxes boxes([&text](QDialog& box) {
        box.show();
        const auto* label = box.findChild<QLabel*>("qt_msgbox_label");
        const QFontMetrics metrics(label->font());
        for (const QString& line : text.split('\n'))
            EXPECT_LE(metrics.horizontalAdvance(line), label->contentsRect().width()) << line.toStdString();
        EXPECT_GE(box.width(), 3 * QFontMetrics(box.font()).horizontalAdvance("QuorrelInstall"))
            << "room for the caption";
        EXPECT_EQ(box.palette().color(QPalette::Window), QColor(35, 61, 96));
        EXPECT_EQ(box.palette().color(QPalette::WindowText), QColor(200, 255, 255));
        static_cast<QMessageBox&>(box).button(QMessageBox::Ok)->click();
        return box.result();
    });
    // Clicking Ok in an Ok-Cancel box must give kOk.
    EXPECT_EQ(ShowMessage(GetParam().text, kInstallerCaption, MessageButtons::OkCancel, GetParam().icon),
              MessageAnswer::kOk);
}

const BoxCase kBoxCases[] = {
    {"TheRunningProgramWarning",
     "Please ensure that all instances of Marlowby are closed before proceeding,\nthen commence upgrade.\n"
     "Please close Marlowby.exe",
     MessageIcon::Warning},
    {"AShortError", "Out of memory.", MessageIcon::Error},
    {"AListOfFailedItems",
     "The upgrade of Marlowby is not complete. These items were not upgraded:\n\nMBData.dll: the copy failed: "
     "cannot open /cdrom/MBData.dll: No such file or directory",
     MessageIcon::Warning},
};
INSTANTIATE_TEST_SUITE_P(Boxes, MessageBoxLookTest, ::testing::ValuesIn(kBoxCases),
                         [](const auto& info) { return std::string(info.param.name); });

struct KeyCase {
    const char* name;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
};

void PrintTo(const KeyCase& c, std::ostream* out) { *out << c.name; }

class FocusedButtonKeyTest : public MainScreenTest, public ::testing::WithParamInterface<KeyCase> {};

// The window must be active before it can take focus. Enter, keypad Enter and Space on the focused
// Install open Setup.exe and leave the screen open.
TEST_P(FocusedButtonKeyTest, PressesTheFocusedButton)
{
    auto screen = MakeScreen();
    screen->show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(screen.get()));
    QWidget* install = FindControl(*screen, ScreenControl::Install);
    install->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([install] { return install->hasFocus(); }));
    QTest::keyClick(install, GetParam().key, GetParam().modifiers);
    EXPECT_EQ(opened, std::vector<std::string>{disc / "Setup.exe"});
    EXPECT_TRUE(screen->isVisible());
}

const KeyCase kKeyCases[] = {
    {"Enter", Qt::Key_Return, Qt::NoModifier},
    {"KeypadEnter", Qt::Key_Enter, Qt::KeypadModifier},
    {"Space", Qt::Key_Space, Qt::NoModifier},
};
INSTANTIATE_TEST_SUITE_P(Keys, FocusedButtonKeyTest, ::testing::ValuesIn(kKeyCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The installed copy is read-only (0444) and is still replaced. With two items the percentages are
// 1 of 2 = 50% and 2 of 2 = 100%. The missing item adds a third pause for its failure, and the
// final status counts it.
TEST_F(MainScreenTest, UpgradeReplacesTheInstalledFilesAndReportsOnTheStatusLine)
{
    WriteConfiguration("", "UpgradeItem1=ReadMe.txt/ProgramFiles\nUpgradeItem2=Missing.txt/ProgramFiles\n");
    RecordInstalledProduct();
    MakeTestFolder(disc / "upgrade");
    WriteTestFile(disc / "upgrade/ReadMe.txt", "new notes", 0444);
    WriteTestFile(installed + "/ReadMe.txt", "old notes", 0444);
    auto screen = MakeScreen();
    std::vector<QString> shown;
    screen->SetPause([&](int milliseconds) {
        pauses.push_back(milliseconds);
        shown.push_back(Text(*screen, ScreenControl::Status));
    });
    Click(*screen, ScreenControl::Upgrade);

    EXPECT_EQ(ReadTestFile(installed + "/ReadMe.txt"), "new notes");
    EXPECT_EQ(pauses, (std::vector<int>{500, 500, 500}));
    EXPECT_EQ(shown, (std::vector<QString>{"Quorrel Upgrade of ReadMe.txt. Upgrading  50% Complete",
                                           "Quorrel Upgrade of Missing.txt. Upgrading  100% Complete",
                                           "Quorrel Upgrade of Missing.txt. Copy Failed  100% Complete"}));
    EXPECT_EQ(Text(*screen, ScreenControl::Status), "Quorrel Upgrade of Marlowby. Upgrading Complete, 1 item failed")
        << "a half-done upgrade never ends looking done";
}

// A click on `button` as the window system queues it: it reaches the button only when the event
// loop runs again.
void QueueClick(QWidget* button)
{
    // Posted events wait in the queue, so the click reaches the button only when events are next
    // processed.
    const QPointF centre = QRectF(button->rect()).center();
    const QPointF global = button->mapToGlobal(centre);
    for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease})
        QCoreApplication::postEvent(
            button, new QMouseEvent(type, centre, global, Qt::LeftButton,
                                    type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier));
}

void QueueKey(QWidget* window, Qt::Key key)
{
    QCoreApplication::postEvent(window, new QKeyEvent(QEvent::KeyPress, key, Qt::NoModifier));
    QCoreApplication::postEvent(window, new QKeyEvent(QEvent::KeyRelease, key, Qt::NoModifier));
}

// The user presses Upgrade and, while it runs, Escape, Cancel, Upgrade again and the window's
// close (Alt-F4): the window system keeps that input until the screen reads events again, in the
// box that ends the upgrade or after it.
TEST_F(MainScreenTest, InputDuringAnUpgradeIsDroppedNotReplayed)
{
    // During the first pause, Escape, clicks on Cancel and Upgrade, and a close are queued. The
    // box's processEvents would deliver them, but the screen must stay open, run the upgrade once
    // and show one box. A later direct Cancel shows that input works again.
    WriteConfiguration("", "UpgradeItem1=ReadMe.txt/ProgramFiles\nUpgradeItem2=Missing.txt/ProgramFiles\n");
    RecordInstalledProduct();
    MakeTestFolder(disc / "upgrade");
    WriteTestFile(disc / "upgrade/ReadMe.txt", "new notes");
    auto screen = MakeScreen();
    screen->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(screen.get()));
    screen->SetPause([&](int milliseconds) {
        if (pauses.empty()) {
            QueueKey(screen.get(), Qt::Key_Escape);
            QueueClick(FindControl(*screen, ScreenControl::Cancel));
            QueueClick(FindControl(*screen, ScreenControl::Upgrade));
            QCoreApplication::postEvent(screen.get(), new QCloseEvent);
        }
        pauses.push_back(milliseconds);
    });
    int boxes = 0;
    RealMessageBoxes answers([&boxes](QDialog& box) {
        ++boxes;
        QCoreApplication::processEvents(); // as the box's own event loop would
        static_cast<QMessageBox&>(box).button(QMessageBox::Ok)->click();
        return box.result();
    });
    Click(*screen, ScreenControl::Upgrade);
    QCoreApplication::processEvents();

    EXPECT_TRUE(screen->isVisible()) << "the screen stays open";
    EXPECT_EQ(pauses, (std::vector<int>{500, 500, 500})) << "the upgrade ran once";
    EXPECT_EQ(boxes, 1) << "one list of failed items";
    EXPECT_EQ(Text(*screen, ScreenControl::Status), "Quorrel Upgrade of Marlowby. Upgrading Complete, 1 item failed");

    Click(*screen, ScreenControl::Cancel);
    EXPECT_FALSE(screen->isVisible()) << "after the run the screen takes input again";
}

// The Windows folder has no system32 yet. The library from the sample disc must still land there
// with the sample registration program, and the status returns to "Status".
TEST_F(MainScreenTest, ALibraryReachesTheSystemFolderOfAWindowsFolderNeverUsedBefore)
{
    WriteConfiguration("", "UpgradeItem1=MBData.dll/System32\n");
    RecordInstalledProduct();
    MakeTestFolder(disc / "upgrade");
    WriteTestFile(disc / "upgrade/MBData.dll", *ReadTestFile(SAMPLE_DISC_FOLDER "/upgrade/MBData.dll"));
    auto screen = MakeScreen();
    screen->SetRegistrationProgram(SAMPLE_DISC_FOLDER "/quorrel-register");
    Click(*screen, ScreenControl::Upgrade);

    EXPECT_EQ(ReadTestFile(windows / "system32/MBData.dll"), ReadTestFile(disc / "upgrade/MBData.dll"));
    EXPECT_EQ(Text(*screen, ScreenControl::Status), "Status");
}

// Whether `label` shows whole lines only, each within the label, in a font no smaller than the
// floor; and, when part of the text had to go, the whole text in its tooltip.
void ExpectWholeLinesOnly(const CColourLabel& label)
{
    // The lines times the line spacing must fit the height, each line must fit the width, and the
    // font must be at least 10 px. Elided text needs the full text as its tooltip and an ellipsis
    // (U+2026). Otherwise the joined lines, with spaces removed, must equal the text, because
    // wrapping drops spaces.
    const FittedText& shown = label.Shown();
    const QFontMetrics metrics(shown.font);
    const QRect box = label.contentsRect();
    EXPECT_LE(static_cast<int>(shown.lines.size()) * metrics.lineSpacing(), box.height())
        << label.objectName().toStdString();
    for (const QString& line : shown.lines)
        EXPECT_LE(metrics.horizontalAdvance(line), box.width()) << line.toStdString();
    EXPECT_GE(QFontInfo(shown.font).pixelSize(), 10) << label.objectName().toStdString();
    if (shown.elided) {
        EXPECT_EQ(label.toolTip(), label.text());
        EXPECT_TRUE(shown.lines.join(' ').contains(QChar(0x2026)));
    } else {
        EXPECT_EQ(shown.lines.join("").remove(' '), QString(label.text()).remove(' ')) << "the whole text";
    }
}

// A 70-character title, an instruction of at least 350 characters and an install label of at least
// 300 characters. The instruction fits unelided in a smaller font, while the install label is
// elided and keeps its full text in the tooltip.
TEST_F(MainScreenTest, LongConfiguredTextsAreFittedNeverCutInHalf)
{
    const std::string title(70, 'T');
    std::string information;
    while (information.size() < 350)
        information += "Press Install to set up the club manager from this disc. ";
    std::string installLabel;
    while (installLabel.size() < 300)
        installLabel += "Install the Marlowby club manager, its help, its sample club and its reports. ";
    WriteTestFile(disc / "Quorrel.ini", "[Settings]\nTitle=" + title + "\nInformation=" + information +
                                            "\n[Install]\nInstallLabel=" + installLabel + "\n");
    auto screen = MakeScreen();
    const std::string longest = "Quorrel Upgrade of MBData.dll. Updateing registry (Reg & copy failed) 100% Complete";
    screen->SetStatus(longest, 0, 0);

    using enum ScreenControl;
    for (ScreenControl control : {Title, Instruction, InstallText, Status})
        ExpectWholeLinesOnly(*FindControl<CColourLabel>(*screen, control));
    EXPECT_FALSE(FindControl<CColourLabel>(*screen, Instruction)->Shown().elided) << "350 characters fit, smaller";
    EXPECT_EQ(FindControl<CColourLabel>(*screen, InstallText)->toolTip().toStdString(), installLabel)
        << "300 characters beside a button do not: the whole text is in the tooltip";
    EXPECT_EQ(FindControl<CColourLabel>(*screen, Status)->Shown().lines, QStringList{QString::fromStdString(longest)})
        << "the sample disc's longest status fits whole";

    // A path too long for one line loses its middle, so both the "Quorrel Upgrade of /home/" start
    // and the status ending stay visible.
    const std::string path = "Quorrel Upgrade of /home/someone/a/very/long/folder/name/for/the/product/" +
                             std::string(60, 'x') + ".dll. Updateing registry (Reg & copy failed) 100% Complete";
    screen->SetStatus(path, 0, 0);
    const auto* status = FindControl<CColourLabel>(*screen, Status);
    ExpectWholeLinesOnly(*status);
    ASSERT_EQ(status->Shown().lines.size(), 1);
    EXPECT_TRUE(status->Shown().lines[0].startsWith("Quorrel Upgrade of /home/"));
    EXPECT_TRUE(status->Shown().lines[0].endsWith(".dll. Updateing registry (Reg & copy failed) 100% Complete"))
        << "the middle of the path goes, never the end: " << status->Shown().lines[0].toStdString();
    if (const char* picture = std::getenv("QUORREL_SCREENSHOT"))
        screen->grab().save(picture);
}

// The second number is the total and the third the count done: 2 of 3 gives 66% after truncation.
// A total of 0 shows no percentage.
TEST_F(MainScreenTest, SetStatusShowsThePercentage)
{
    auto screen = MakeScreen();
    screen->SetStatus("Copying", 3, 2);
    EXPECT_EQ(Text(*screen, ScreenControl::Status), "Copying 66% Complete");
    screen->SetStatus("Done", 0, 2);
    EXPECT_EQ(Text(*screen, ScreenControl::Status), "Done");
}

// Both buttons must hide the screen and end it as Accepted.
TEST_F(MainScreenTest, CancelAndTheCornerButtonCloseTheScreenWithOk)
{
    for (ScreenControl control : {ScreenControl::Cancel, ScreenControl::Close}) {
        auto screen = MakeScreen();
        screen->show();
        Click(*screen, control);
        EXPECT_FALSE(screen->isVisible()) << ObjectName(control);
        EXPECT_EQ(screen->result(), QDialog::Accepted) << ObjectName(control);
    }
}

struct MarkupCase {
    const char* name;
    ScreenControl control;
    const char* section;
    const char* key;
    const char* text;
};

class ConfiguredMarkupTest : public MainScreenTest, public ::testing::WithParamInterface<MarkupCase> {};

// Each configured text is written to its own key and must show literally, so its tags are not
// interpreted as markup.
TEST_P(ConfiguredMarkupTest, ConfiguredTextsAreShownAsWrittenNotAsMarkup)
{
    const MarkupCase& c = GetParam();
    WriteTestFile(disc / "Quorrel.ini", std::string("[") + c.section + "]\n" + c.key + "=" + c.text + "\n");
    auto screen = MakeScreen();
    EXPECT_EQ(ShownText(FindControl(*screen, c.control)), c.text);
}

const MarkupCase kMarkupCases[] = {
    {"TitleInBold", ScreenControl::Title, "Settings", "Title", "<b>Bold</b>"},
    {"InstructionWithALink", ScreenControl::Instruction, "Settings", "Information",
     "<a href=\"https://example.org\">Press</a>"},
    {"InstallTextInItalics", ScreenControl::InstallText, "Install", "InstallLabel", "<i>Install</i> &amp; go"},
    {"MsdeTextWithABreak", ScreenControl::MsdeText, "Install", "MSDELabel", "MSDE<br>engine"},
};
INSTANTIATE_TEST_SUITE_P(Markup, ConfiguredMarkupTest, ::testing::ValuesIn(kMarkupCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ReplaceFile copies /bin/sleep as a running Marlowby.exe, so Upgrade warns. Answering Cancel
// leaves the status saying nothing was upgraded. The warning and the status must both show the
// project name literally, tags included.
TEST_F(MainScreenTest, TheStatusLineAndTheWarningShowNamesAsWrittenNotAsMarkup)
{
    WriteTestFile(disc / "Quorrel.ini", "[Install]\nProjectName=<b>Marlowby</b>\n[Upgrade]\n"
                                        "UpgradeItem1=Marlowby.exe/ProgramFiles\n");
    RecordInstalledProduct("<b>Marlowby</b>");
    TestFolder elsewhere;
    const std::string program = elsewhere / "Marlowby.exe";
    ASSERT_TRUE(ReplaceFile("/bin/sleep", program));
    RunningTestProgram running(program, {"300"});
    QString warning;
    RealMessageBoxes boxes([&warning](QDialog& dialog) {
        warning = ShownText(dialog.findChild<QLabel*>("qt_msgbox_label"));
        static_cast<QMessageBox&>(dialog).button(QMessageBox::Cancel)->click();
        return dialog.result();
    });
    auto screen = MakeScreen();
    Click(*screen, ScreenControl::Upgrade);
    running.Stop();

    EXPECT_EQ(warning, "Please ensure that all instances of <b>Marlowby</b> are closed before proceeding,\n"
                       "then commence upgrade.\nPlease close Marlowby.exe");
    EXPECT_EQ(ShownText(FindControl(*screen, ScreenControl::Status)),
              "Quorrel Upgrade of <b>Marlowby</b>. Not upgraded: close Marlowby.exe, then press Upgrade again");
}

} // namespace

} // namespace quorrel
