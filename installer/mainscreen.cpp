/*
 * Builds the start screen's controls at fixed places on the skin and names each by ObjectName, so
 * every later step finds it with FindControl. It then fills, hides, colours and centres them from
 * the settings read off the disc. The constructor's order matters: controls exist before the
 * settings are applied to them, and the buttons are connected last. Install and Upgrade run to the
 * end inside their click handlers, reporting through SetStatus and Pause, which CUpgrade reaches
 * through the UpgradeScreen base.
 */
#include "mainscreen.h"

#include "colourlabel.h"
#include "componentregistrar.h"
#include "discartwork.h"
#include "inputblock.h"
#include "installprocessdlg.h"
#include "installseams.h"
#include "prerequisites.h"
#include "programs.h"
#include "runningprocesses.h"
#include "screenlook.h"
#include "skinbutton.h"
#include "statustext.h"
#include "windowsinfo.h"

#include <QGuiApplication>
#include <QScreen>
#include <QThread>

namespace quorrel {

namespace {

// A name relative to the disc: OnInstall makes it a full path with settings_.OnDisc before opening
// it.
const char* kSetupProgram = "Setup.exe";

// Where the controls stand on the background picture.
constexpr int kButtonLeft = 50, kButtonWidth = 184, kRowHeight = 44, kLabelLeft = 250, kLabelWidth = 342;
constexpr int kInstallRow = 214, kUpgradeRow = 272, kMsdeRow = 330, kCancelRow = 388;

// No configured text is shown smaller than this, however long it is.
constexpr int kSmallestPixelSize = 10;

// For example ButtonPlace(kUpgradeRow) is x 50, y 272, 184 by 44, and LabelPlace of the same row
// starts at x 250, so a button and its text share one row.
QRect ButtonPlace(int row) { return {kButtonLeft, row, kButtonWidth, kRowHeight}; }
QRect LabelPlace(int row) { return {kLabelLeft, row, kLabelWidth, kRowHeight}; }

} // namespace

// Gives the objectName each control is created with and looked up by; a value outside the enum
// gets "", which matches no control, so a lookup by it finds nullptr.
const char* ObjectName(ScreenControl control)
{
    switch (control) {
    case ScreenControl::Cancel:
        return "cancel";
    case ScreenControl::Msde:
        return "msde";
    case ScreenControl::Upgrade:
        return "upgrade";
    case ScreenControl::Install:
        return "install";
    case ScreenControl::Close:
        return "close";
    case ScreenControl::Instruction:
        return "instruction";
    case ScreenControl::Status:
        return "status";
    case ScreenControl::Title:
        return "title";
    case ScreenControl::InstallText:
        return "installText";
    case ScreenControl::UpgradeText:
        return "upgradeText";
    case ScreenControl::CancelText:
        return "cancelText";
    case ScreenControl::MsdeText:
        return "msdeText";
    }
    return "";
}

// The default seams open the file with OpenFile and block the calling thread with QThread::msleep;
// the registration program is CComponentRegistrar's default.
CDlg_MainScreen::CDlg_MainScreen(QWidget* parent)
    : CSkinDialog(parent), openProgram_([](const std::string& file) { OpenFile(file); }),
      pause_([](int milliseconds) { QThread::msleep(static_cast<unsigned long>(milliseconds)); }),
      registrationProgram_(CComponentRegistrar::DefaultRegistrationProgram())
{
    setObjectName("mainScreen");
    setFont(QFont("Trebuchet MS", 10));
    SetDragByBackground(true);
    SetSkin(SkinBackground(), kSkinColourKey);
    BuildControls();
    // Read after BuildControls, because ShowConfiguredTexts and HideWhatCannotBeUsed write into
    // labels and buttons that must already exist.
    settings_ = ReadInstallerSettings(FindDiscFolder(RunningProgramFolder()));
    SetFonts();
    SetColours();
    setWindowTitle("Quorrel Ltd");
    ShowConfiguredTexts();
    HideWhatCannotBeUsed();
    if (!settings_.problem.empty())
        SetStatus(settings_.problem, 0, 0);
    // Centres the current rect() on the primary screen's available area; with no primary screen
    // the window stays where it is.
    PlaceAtScreenCentre();
    Connect();
}

void CDlg_MainScreen::BuildControls()
{
    using enum ScreenControl;
    AddLabel(Title, "Software for Managing Clubs and Membership.", {214, 58, 362, 40})->setAlignment(Qt::AlignCenter);
    AddLabel(Instruction,
             "Please select appropriate button if you wish to install this program, upgrade or 'Cancel' to see the "
             "disk contents only.",
             {214, 104, 378, 80});
    AddButton(Install, "Install", 134, ButtonPlace(kInstallRow));
    AddLabel(InstallText, "Install Marlowby", LabelPlace(kInstallRow));
    AddButton(Upgrade, "Upgrade", 137, ButtonPlace(kUpgradeRow));
    AddLabel(UpgradeText, "Upgrade Marlowby to Current Version", LabelPlace(kUpgradeRow));
    AddButton(Msde, "MSDE", 141, ButtonPlace(kMsdeRow));
    AddLabel(MsdeText, "Install MSDE and", LabelPlace(kMsdeRow));
    AddButton(Cancel, "Cancel", 136, ButtonPlace(kCancelRow));
    AddLabel(CancelText, "Cancel and return to view disk contents", LabelPlace(kCancelRow));
    // The status line is fitted onto one line, down to kSmallestPixelSize, instead of the wrapping
    // AddLabel gives every label.
    AddLabel(Status, "Status", {40, 444, 552, 22})->SetFit(TextFit::OneLine, kSmallestPixelSize);
    CSkinButton* close = AddButton(Close, "", 0, {580, 54, 26, 26});
    close->setIcon(CloseGlyph());
    close->setIconSize(QSize(22, 22));
    close->setToolTip("Close");
}

CColourLabel* CDlg_MainScreen::AddLabel(ScreenControl control, const QString& text, const QRect& place)
{
    // Parented to the screen, which owns it; the returned pointer lets a caller change the wrapped
    // fit set here.
    auto* label = new CColourLabel(ObjectName(control), text, this);
    label->setGeometry(place);
    label->SetFit(TextFit::Wrap, kSmallestPixelSize);
    return label;
}

CSkinButton* CDlg_MainScreen::AddButton(ScreenControl control, const QString& caption, int icon, const QRect& place)
{
    auto* button = new CSkinButton(ObjectName(control), caption, this);
    button->setIcon(ButtonIcon(icon));
    button->setGeometry(place);
    return button;
}

CColourLabel* CDlg_MainScreen::Label(ScreenControl control) const { return FindControl<CColourLabel>(*this, control); }
CSkinButton* CDlg_MainScreen::Button(ScreenControl control) const { return FindControl<CSkinButton>(*this, control); }

void CDlg_MainScreen::SetFonts()
{
    QFont heading("Verdana");
    heading.setPixelSize(16);
    heading.setWeight(QFont::Bold);
    heading.setStyleHint(QFont::SansSerif);
    using enum ScreenControl;
    // FindControl's default type QWidget is used because the list mixes a label with buttons.
    for (ScreenControl control : {Title, Upgrade, Install, Cancel, Msde})
        FindControl(*this, control)->setFont(heading);
}

void CDlg_MainScreen::SetColours()
{
    for (auto* label : findChildren<CColourLabel*>())
        label->SetColours(kScreenText, kScreenPanel);
    // Must follow the loop: the loop gives every label, Status included, the screen panel, and
    // this then gives Status its own panel.
    Label(ScreenControl::Status)->SetColours(kScreenText, kStatusPanel);
}

void CDlg_MainScreen::ShowConfiguredTexts()
{
    using enum ScreenControl;
    Label(Title)->SetText(QString::fromStdString(settings_.title));
    Label(Instruction)->SetText(QString::fromStdString(settings_.information));
    Label(UpgradeText)->SetText(QString::fromStdString(settings_.updateLabel));
    Label(MsdeText)->SetText(QString::fromStdString(settings_.msdeLabel));
    Label(InstallText)->SetText(QString::fromStdString(settings_.installLabel));
}

void CDlg_MainScreen::HideWhatCannotBeUsed()
{
    // Upgrade needs both configured items and a found installed folder; its text label is emptied
    // while only the button is hidden.
    if (settings_.UpgradeItemCount() == 0 || settings_.installedFolder.empty()) {
        Label(ScreenControl::UpgradeText)->SetText("");
        Button(ScreenControl::Upgrade)->hide();
    }
    if (settings_.msdeLabel.empty()) {
        Label(ScreenControl::MsdeText)->SetText("");
        Button(ScreenControl::Msde)->hide();
    }
}

void CDlg_MainScreen::PlaceAtScreenCentre()
{
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

void CDlg_MainScreen::Connect()
{
    using enum ScreenControl;
    // Msde is never connected, so clicking it does nothing; Cancel and Close share one handler.
    connect(Button(Install), &QPushButton::clicked, this, &CDlg_MainScreen::OnInstall);
    connect(Button(Upgrade), &QPushButton::clicked, this, &CDlg_MainScreen::OnUpgrade);
    connect(Button(Cancel), &QPushButton::clicked, this, &CDlg_MainScreen::OnCloseScreen);
    connect(Button(Close), &QPushButton::clicked, this, &CDlg_MainScreen::OnCloseScreen);
}

void CDlg_MainScreen::SetStatus(const std::string& text, int total, int step)
{
    auto* status = Label(ScreenControl::Status);
    status->SetText(QString::fromStdString(StatusText(text, total, step)));
    status->repaint();
}

void CDlg_MainScreen::Pause(int milliseconds) { pause_(milliseconds); }

void CDlg_MainScreen::OnInstall()
{
    // Held for the whole handler, which runs the prerequisite confirmations and installers without
    // returning to the event loop.
    const CInputBlock noInput(*this);
    const auto system = PlatformPrerequisiteSystem([this] { return ConfirmPrerequisiteInstall(this); });
    if (InstallPrerequisites(system))
        openProgram_(settings_.OnDisc(kSetupProgram));
}

void CDlg_MainScreen::OnUpgrade()
{
    const CInputBlock noInput(*this);
    GetSystemDirectory(); // always there on Windows: its stand-in is made when first asked for
    const UpgradeJob job{settings_.upgradeItems, settings_.OnDisc(settings_.upgradePath), settings_.projectName,
                         settings_.installedFolder, GetWindowsDirectory()};
    CRunningProcesses processes;
    CComponentRegistrar registrar(registrationProgram_);
    // CUpgrade reports and pauses through this screen's SetStatus and Pause, and is given the
    // process list and registrar built here.
    CUpgrade(job, *this, processes, registrar).Run();
}

void CDlg_MainScreen::OnCloseScreen() { done(QDialog::Accepted); }

} // namespace quorrel
