#include "mainscreen.h"

#include "artwork.h"
#include "colourlabel.h"
#include "componentregistrar.h"
#include "installprocessdlg.h"
#include "prerequisites.h"
#include "programs.h"
#include "runningprocesses.h"
#include "skinbutton.h"
#include "statustext.h"
#include "uiseams.h"
#include "windowsinfo.h"

#include <QGuiApplication>
#include <QScreen>
#include <QThread>

namespace {

const QColor kLabelText(200, 255, 255);
const QColor kLabelBackground(35, 61, 96);
const QColor kStatusBackground(63, 104, 134);
const char* kSetupProgram = "Setup.exe";

// Where the controls stand on the background picture.
constexpr int kButtonLeft = 50, kButtonWidth = 184, kRowHeight = 44, kLabelLeft = 250, kLabelWidth = 342;
constexpr int kInstallRow = 214, kUpgradeRow = 272, kMsdeRow = 330, kCancelRow = 388;

QRect ButtonPlace(int row) { return {kButtonLeft, row, kButtonWidth, kRowHeight}; }
QRect LabelPlace(int row) { return {kLabelLeft, row, kLabelWidth, kRowHeight}; }

template <typename T> T* Control(const QWidget* window, int number)
{
    return static_cast<T*>(ControlByNumber(window, number));
}

} // namespace

CDlg_MainScreen::CDlg_MainScreen(QWidget* parent)
    : CSkinDialog(parent), openProgram_([](const std::string& file) { OpenFile(file); }),
      pause_([](int milliseconds) { QThread::msleep(static_cast<unsigned long>(milliseconds)); }),
      registrationProgram_(CComponentRegistrar::DefaultRegistrationProgram())
{
    setObjectName("103");
    setFont(QFont("Trebuchet MS", 10));
    SetDragByBackground(true);
    SetSkin(SkinBackground(), kSkinColourKey);
    BuildControls();
    settings_ = ReadInstallerSettings();
    SetFonts();
    SetColours();
    setWindowTitle("Quorrel Ltd");
    ShowConfiguredTexts();
    HideWhatCannotBeUsed();
    PlaceAtScreenCentre();
    Connect();
}

void CDlg_MainScreen::BuildControls()
{
    AddLabel(1004, "Software for Managing Clubs and Membership.", {214, 58, 362, 40})->setAlignment(Qt::AlignCenter);
    AddLabel(1001,
             "Please select appropriate button if you wish to install this program, upgrade or 'Cancel' to see the "
             "disk contents only.",
             {214, 104, 378, 80});
    AddButton(132, "Install", 134, ButtonPlace(kInstallRow));
    AddLabel(1005, "Install Marlowby", LabelPlace(kInstallRow));
    AddButton(131, "Upgrade", 137, ButtonPlace(kUpgradeRow));
    AddLabel(1006, "Upgrade Marlowby to Current Version", LabelPlace(kUpgradeRow));
    AddButton(4, "MSDE", 141, ButtonPlace(kMsdeRow));
    AddLabel(1008, "Install MSDE and", LabelPlace(kMsdeRow));
    AddButton(3, "Cancel", 136, ButtonPlace(kCancelRow));
    AddLabel(1007, "Cancel and return to view disk contents", LabelPlace(kCancelRow));
    AddLabel(1002, "Status", {40, 444, 552, 22});
    CSkinButton* close = AddButton(1000, "", 0, {580, 54, 26, 26});
    close->setIcon(CloseGlyph());
    close->setIconSize(QSize(22, 22));
    close->setToolTip("Close");
}

CColourLabel* CDlg_MainScreen::AddLabel(int number, const QString& text, const QRect& place)
{
    auto* label = new CColourLabel(number, text, this);
    label->setGeometry(place);
    return label;
}

CSkinButton* CDlg_MainScreen::AddButton(int number, const QString& caption, int icon, const QRect& place)
{
    auto* button = new CSkinButton(number, caption, this);
    button->setIcon(ButtonIcon(icon));
    button->setGeometry(place);
    return button;
}

void CDlg_MainScreen::SetFonts()
{
    QFont heading("Verdana");
    heading.setPixelSize(16);
    heading.setWeight(QFont::Bold);
    heading.setStyleHint(QFont::SansSerif);
    for (int number : {1004, 131, 132, 3, 4})
        ControlByNumber(this, number)->setFont(heading);
}

void CDlg_MainScreen::SetColours()
{
    for (auto* label : findChildren<CColourLabel*>())
        label->SetColours(kLabelText, label->objectName() == "1002" ? kStatusBackground : kLabelBackground);
}

void CDlg_MainScreen::ShowConfiguredTexts()
{
    Control<CColourLabel>(this, 1004)->setText(QString::fromStdString(settings_.title));
    Control<CColourLabel>(this, 1001)->setText(QString::fromStdString(settings_.information));
    Control<CColourLabel>(this, 1006)->setText(QString::fromStdString(settings_.updateLabel));
    Control<CColourLabel>(this, 1008)->setText(QString::fromStdString(settings_.msdeLabel));
    Control<CColourLabel>(this, 1005)->setText(QString::fromStdString(settings_.installLabel));
}

void CDlg_MainScreen::HideWhatCannotBeUsed()
{
    if (settings_.UpgradeItemCount() == 0 || settings_.installedFolder.empty()) {
        Control<CColourLabel>(this, 1006)->setText("");
        ControlByNumber(this, 131)->hide();
    }
    if (settings_.msdeLabel.empty()) {
        Control<CColourLabel>(this, 1008)->setText("");
        ControlByNumber(this, 4)->hide();
    }
}

void CDlg_MainScreen::PlaceAtScreenCentre()
{
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

void CDlg_MainScreen::Connect()
{
    connect(Control<CSkinButton>(this, 132), &QPushButton::clicked, this, &CDlg_MainScreen::OnInstall);
    connect(Control<CSkinButton>(this, 131), &QPushButton::clicked, this, &CDlg_MainScreen::OnUpgrade);
    connect(Control<CSkinButton>(this, 3), &QPushButton::clicked, this, &CDlg_MainScreen::OnCloseScreen);
    connect(Control<CSkinButton>(this, 1000), &QPushButton::clicked, this, &CDlg_MainScreen::OnCloseScreen);
}

void CDlg_MainScreen::SetStatus(const std::string& text, int total, int step)
{
    auto* status = Control<CColourLabel>(this, 1002);
    status->setText(QString::fromStdString(StatusText(text, total, step)));
    status->repaint();
}

void CDlg_MainScreen::Pause(int milliseconds) { pause_(milliseconds); }

void CDlg_MainScreen::OnInstall()
{
    const auto system = PlatformPrerequisiteSystem([this] { return ConfirmPrerequisiteInstall(this); });
    if (InstallPrerequisites(system))
        openProgram_(kSetupProgram);
}

void CDlg_MainScreen::OnUpgrade()
{
    const UpgradeJob job{settings_.upgradeItems, settings_.upgradePath, settings_.projectName,
                         settings_.installedFolder, GetWindowsDirectory()};
    CRunningProcesses processes;
    CComponentRegistrar registrar(registrationProgram_);
    CUpgrade(job, *this, processes, registrar).Run();
}

void CDlg_MainScreen::OnCloseScreen() { done(QDialog::Accepted); }
