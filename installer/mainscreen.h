#pragma once
// CDlg_MainScreen (dialog 103): the disc's start screen, the installer's only window.
//
// Opening it reads every configured value (installersettings.h) and builds the screen from
// them; Install runs the prerequisites and then opens the disc's "Setup.exe"; Upgrade replaces
// the listed files (upgrade.h); Cancel and the small button at the top right close it. Upgrade
// is hidden when no items are configured or no installed product is found; MSDE is shown only
// when its text is configured, and does nothing.
//
// Controls by number: 1004 title, 1001 instruction, 132 Install + 1005, 131 Upgrade + 1006,
// 4 MSDE + 1008, 3 Cancel + 1007, 1002 status line, 1000 close.

#include "installersettings.h"
#include "skindialog.h"
#include "upgrade.h"

#include <functional>
#include <string>

class CColourLabel;
class CSkinButton;

class CDlg_MainScreen : public CSkinDialog, private UpgradeScreen {
public:
    // Reads the configuration from the current folder (the disc) and builds the screen.
    explicit CDlg_MainScreen(QWidget* parent = nullptr);

    const InstallerSettings& Settings() const { return settings_; }

    // Shows the text on the status line, with a percentage when total is 1 or more (see
    // StatusText), and repaints it at once: the callers run without returning to the event loop.
    void SetStatus(const std::string& text, int total, int step) override;

    // Seams: how the screen opens "Setup.exe", how it pauses, and the registration program the
    // upgrade runs (by default the one beside the running program); tests replace them.
    void SetOpenProgram(std::function<void(const std::string&)> open) { openProgram_ = std::move(open); }
    void SetPause(std::function<void(int)> pause) { pause_ = std::move(pause); }
    void SetRegistrationProgram(std::string program) { registrationProgram_ = std::move(program); }

    void OnInstall();
    void OnUpgrade();
    void OnCloseScreen();

private:
    void Pause(int milliseconds) override;

    void BuildControls();
    CColourLabel* AddLabel(int number, const QString& text, const QRect& place);
    CSkinButton* AddButton(int number, const QString& caption, int icon, const QRect& place);
    void SetFonts();
    void SetColours();
    void ShowConfiguredTexts();
    void HideWhatCannotBeUsed();
    void PlaceAtScreenCentre();
    void Connect();

    InstallerSettings settings_;
    std::function<void(const std::string&)> openProgram_;
    std::function<void(int)> pause_;
    std::string registrationProgram_;
};
