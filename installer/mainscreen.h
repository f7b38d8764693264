#pragma once
// CDlg_MainScreen (dialog 103): the disc's start screen, the installer's only window.
//
// Opening it reads every configured value (installersettings.h) and builds the screen from
// them; Install runs the prerequisites and then opens the disc's "Setup.exe"; Upgrade replaces
// the listed files (upgrade.h); Cancel and the small button at the top right close it. While
// Install or Upgrade runs the screen takes no input (inputblock.h). Upgrade
// is hidden when no items are configured or no installed product is found; MSDE is shown only
// when its text is configured, and does nothing.

#include "installersettings.h"
#include "skindialog.h"
#include "upgrade.h"

#include <functional>
#include <string>

namespace quorrel {

class CColourLabel;
class CSkinButton;

// The screen's controls, numbered as on form 103. Each widget's objectName is ObjectName of its
// control, so that code and tests find it by name (FindControl).
enum class ScreenControl : int {
    Cancel = 3,
    Msde = 4,
    Upgrade = 131,
    Install = 132,
    Close = 1000, // the small button at the top right
    Instruction = 1001,
    Status = 1002,
    Title = 1004,
    InstallText = 1005,
    UpgradeText = 1006,
    CancelText = 1007,
    MsdeText = 1008,
};
const char* ObjectName(ScreenControl control);

class CDlg_MainScreen : public CSkinDialog, private UpgradeScreen {
public:
    // Reads the configuration from the disc (FindDiscFolder) and builds the screen; a
    // configuration file that cannot be read whole is named on the status line.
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
    CColourLabel* AddLabel(ScreenControl control, const QString& text, const QRect& place);
    CSkinButton* AddButton(ScreenControl control, const QString& caption, int icon, const QRect& place);
    CColourLabel* Label(ScreenControl control) const;
    CSkinButton* Button(ScreenControl control) const;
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

} // namespace quorrel
