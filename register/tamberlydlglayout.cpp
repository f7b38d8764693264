// The controls of the main window (form 103, 508 by 329 dialog units), placed in dialog units.

#include "tamberlydlg.h"

#include "artwork.h"
#include "datepicker.h"
#include "dialogunits.h"
#include "formbuilder.h"
#include "picturebutton.h"
#include "theme.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>

namespace {

constexpr int kWidth = 508;
constexpr int kHeight = 329;
constexpr int kHeaderHeight = 26;

// Two columns of fields: a label and its field, and a "..." button after a list.
constexpr int kLabelA = 16, kFieldA = 104, kWideA = 140;
// Right column: 356 + 138 = 494, which leaves the same 14-unit margin as the panel inset of 8 plus
// 6.
constexpr int kLabelB = 262, kFieldB = 356, kWideB = 138;
constexpr int kListA = 122, kListB = 120, kDots = 14;
// The first row sits 6 units below the panel's top (26 + 6 = 32). Row(8) = 38 + 8 * 17 = 174, and
// the 56-unit notes box then ends at 230, inside the panel that ends at 240.
constexpr int kRow0 = 38, kRowStep = 17;

int Row(int n) { return kRow0 + n * kRowStep; }

} // namespace

// Run from the constructor before any Connect step, because those look the controls up by their
// ctl id. Every position and size here is in dialog units, turned into pixels by the form's
// DialogUnits.
void CTamberlyDlg::BuildControls()
{
    // The font is set first: PaintBackground, called at the end, measures its dialog units from
    // font().
    setFont(DialogFont());
    setStyleSheet(WindowStyleSheet());
    FormBuilder form(*this);
    const DialogUnits& du = form.Units();

    form.AddLabel(ctl::DescriptionLabel, "Description", kLabelA, Row(0), 86);
    // Spans both columns. The width is 356 + 138 - 104 = 390, so the field ends at 494, level with
    // the right column's fields.
    form.AddTextBox(ctl::Description, kFieldA, Row(0), kFieldB + kWideB - kFieldA, 100);
    form.AddLabel(ctl::AssetTagLabel, "Asset Tag", kLabelA, Row(1), 86);
    form.AddTextBox(ctl::AssetTag, kFieldA, Row(1), kWideA, 20);
    form.AddLabel(ctl::SerialNumberLabel, "Serial Number", kLabelB, Row(1), 84);
    form.AddTextBox(ctl::SerialNumber, kFieldB, Row(1), kWideB, 50);

    form.AddLabel(ctl::DepartmentLabel, "Department", kLabelA, Row(2), 86);
    form.AddList(ctl::Department, kFieldA, Row(2), kListA);
    // A list's "..." button sits 4 units after the list and 1 unit higher: 104 + 122 + 4 = 230 in
    // column A. In column B it is 356 + 120 + 4 = 480, whose 14 units end at 494 like the wide
    // fields.
    form.AddButton(ctl::DepartmentDots, "...", kFieldA + kListA + 4, Row(2) - 1, kDots);
    form.AddLabel(ctl::EmployeeLabel, "Employee", kLabelB, Row(2), 84);
    form.AddList(ctl::Employee, kFieldB, Row(2), kListB);
    form.AddButton(ctl::EmployeeDots, "...", kFieldB + kListB + 4, Row(2) - 1, kDots);

    form.AddLabel(ctl::SupplierLabel, "Supplier", kLabelA, Row(3), 86);
    form.AddList(ctl::Supplier, kFieldA, Row(3), kListA);
    form.AddButton(ctl::SupplierDots, "...", kFieldA + kListA + 4, Row(3) - 1, kDots);
    form.AddLabel(ctl::EquipmentTypeLabel, "Type of Equipment", kLabelB, Row(3), 84);
    form.AddList(ctl::EquipmentType, kFieldB, Row(3), kListB);
    form.AddButton(ctl::TypeDots, "...", kFieldB + kListB + 4, Row(3) - 1, kDots);

    form.AddLabel(ctl::StatusLabel, "Status", kLabelA, Row(4), 86);
    form.AddList(ctl::Status, kFieldA, Row(4), kListA);
    form.AddButton(ctl::StatusDots, "...", kFieldA + kListA + 4, Row(4) - 1, kDots);
    form.AddLabel(ctl::DatePurchasedLabel, "Date Purchased", kLabelB, Row(4), 84);
    form.AddDatePicker(ctl::DatePurchased, kFieldB, Row(4), kWideB);

    form.AddLabel(ctl::PurchaseValueLabel, "Purchase Value", kLabelA, Row(5), 86);
    form.AddTextBox(ctl::PurchaseValue, kFieldA, Row(5), kWideA);
    form.AddLabel(ctl::CurrentValueLabel, "Current Depreciated Value", kLabelB, Row(5), 92);
    form.AddTextBox(ctl::CurrentValue, kFieldB, Row(5), kWideB);

    form.AddLabel(ctl::LastDepreciationLabel, "Last Depreciation Date ...", kLabelA, Row(6), 88);
    form.AddDatePicker(ctl::LastDepreciation, kFieldA, Row(6), kWideA);
    form.AddLabel(ctl::LastTestLabel, "Last Test Date ...", kLabelB, Row(6), 84);
    form.AddDatePicker(ctl::LastTest, kFieldB, Row(6), kWideB);

    form.AddLabel(ctl::TestValidLabel, "Test Valid", kLabelA, Row(7), 86);
    // Whole days only, refused in words on Accept; above the longest period the box caps what is
    // typed.
    form.AddTextBox(ctl::TestValid, kFieldA, Row(7), 50);
    form.AddLabel(ctl::DaysLabel, "Days", kFieldA + 56, Row(7), 30);
    form.AddLabel(ctl::GroupManagersLabel, "Group Managers", kLabelB, Row(7), 84);
    // Shown but never enabled; its tooltip gives the reason.
    QPushButton* managers = form.AddButton(ctl::GroupManagerDots, "...", kFieldB, Row(7) - 1, kDots);
    managers->setEnabled(false);
    managers->setToolTip(kNoGroupManagers);

    form.AddLabel(ctl::NotesLabel, "Notes", kLabelA, Row(8), 86);
    form.AddNotesBox(ctl::Notes, kFieldA, Row(8), kFieldB + kWideB - kFieldA, 56);

    // The shown computer's network name sits in the header; the search box takes its place.
    QLabel* netName = form.AddLabel(ctl::NetNameLabel, "Static", 300, 7, 120, 12);
    netName->setProperty("role", "netname");
    netName->setAlignment(Qt::AlignCenter);
    form.AddTextBox(ctl::NetNameSearch, 300, 7, 120)->setPlaceholderText("Network name");

    // The due lists' counts, filled once the register is open.
    form.AddButton(ctl::OverdueCount, "", 170, 7, 52, 12)->setProperty("role", "duecount");
    form.AddButton(ctl::DueSoonCount, "", 224, 7, 72, 12)->setProperty("role", "duecount");

    // The navigation bar starts at 244, just below the panel's bottom at 32 + 208 = 240.
    constexpr int kBar = 244;
    QLabel* position = form.AddLabel(ctl::PositionText, "Last Depreciation Date ...", 16, kBar + 2, 150);
    position->setProperty("role", "position");
    // A thin bar under the position text, 15 units below the bar's top.
    auto* progress = new QProgressBar(this);
    NameControl(progress, ctl::PositionBar);
    progress->setTextVisible(false);
    progress->setGeometry(du.rect(16, kBar + 15, 150, 5));

    form.AddButton(ctl::First, "<<", 176, kBar, 26, 16);
    form.AddButton(ctl::Previous, "<", 204, kBar, 26, 16);
    form.AddButton(ctl::Next, ">", 232, kBar, 26, 16);
    form.AddButton(ctl::Last, ">>", 260, kBar, 26, 16);
    form.AddButton(ctl::New, "&New", 300, kBar, 46, 16);
    form.AddButton(ctl::Del, "&Del", 350, kBar, 46, 16)->setToolTip(kAssetsAreKept);
    // Accept starts at 300 and is 94 wide, so it covers both New (300) and Del (350). The mode
    // groups show one set or the other.
    form.AddButton(ctl::Accept, "&Accept", 300, kBar, 94, 16)->setProperty("role", "primary");
    form.AddButton(ctl::Cancel, "&Cancel", 398, kBar, 46, 16);
    QPushButton* reload = form.AddButton(ctl::Reload, "R&eload", 448, kBar, 46, 16);
    reload->setProperty("role", "accent");
    reload->setToolTip("Someone else saved this asset after it was shown here: show it as it is stored now");
    // Hidden from the start: it is only offered when another user has saved the shown asset.
    reload->hide();

    // This row lies in the toolbar band that PaintBackground draws from 238 down to the bottom.
    constexpr int kTools = 270;
    form.AddButton(ctl::Find, "&Find", 16, kTools, 48, 16)->setProperty("role", "accent");
    form.AddButton(ctl::DueTest, "Due &Test", 68, kTools, 50, 16);
    form.AddButton(ctl::CertExp, "Cert Ex&p", 122, kTools, 50, 16);
    form.AddButton(ctl::AssetList, "Asset &List", 190, kTools, 56, 16);
    form.AddButton(ctl::Certificates, "Ce&rtificates", 250, kTools, 56, 16);
    form.AddButton(ctl::Maintenance, "&Maintenance", 310, kTools, 56, 16);
    form.AddButton(ctl::AuditSoftware, "Audit S&oftware", 370, kTools, 62, 16);
    // Accepts at most 50 characters.
    QLineEdit* goToTag = form.AddTextBox(ctl::GoToTag, 438, kTools + 2, 56, 50);
    goToTag->setPlaceholderText("Go to tag");
    goToTag->setToolTip("Scan or type an asset tag and press Enter to show that asset (Ctrl+G)");

    // These buttons are hidden in OnInitDialog and reached through the background menu, whose
    // actions click them.
    constexpr int kEnd = 296;
    form.AddButton(ctl::AuditAll, "A&udit All", 16, kEnd, 50, 16);
    form.AddButton(ctl::SoftwareList, "&Software List", 70, kEnd, 56, 16);
    form.AddButton(ctl::NetFindAll, "Ne&t Find All", 130, kEnd, 56, 16);
    form.AddButton(ctl::SyncSage, "S&ync Sage", 190, kEnd, 50, 16);
    form.AddButton(ctl::PrintAudit, "&Print Audit", 244, kEnd, 50, 16);
    form.AddButton(ctl::Depreciate, "&Depreciate", 298, kEnd, 50, 16);
    // The audit's progress shows in the free space where the hidden buttons sit.
    auto* auditProgress = new QProgressBar(this);
    NameControl(auditProgress, ctl::AuditProgress);
    auditProgress->setTextVisible(false);
    auditProgress->setGeometry(du.rect(16, kEnd + 6, 150, 5));
    form.AddButton(ctl::Help, "&Help", 384, kEnd, 50, 16);
    form.AddButton(ctl::Exit, "E&xit", 440, kEnd, 54, 16);

    // The close box sits 16 units in from the right edge (508 - 16 = 492).
    const QRect closeBox = du.rect(kWidth - 16, 7, 10, 10);
    MakePictureButton(this, ctl::CloseBox, CloseIcon(), "Close")->setGeometry(closeBox);
    QToolButton* minimize = MakePictureButton(this, ctl::MinimizeBox, MinimizeIcon(), "Minimize");
    // Placed to the close box's left by its width plus 4. This happens after du.rect has converted
    // to pixels, so that gap of 4 is in pixels, not dialog units.
    minimize->setGeometry(closeBox.translated(-closeBox.width() - 4, 0));
    // Built but hidden. HoldChangesDuringSync still leaves it enabled, like the close box.
    minimize->hide();
    // Must come after setFont, because the background's sizes are measured from the window's font.
    PaintBackground("Asset Register");
}

// The title band names the program and, under it, `subtitle`.
void CTamberlyDlg::PaintBackground(const QString& subtitle)
{
    // Kept for TitleBandSubtitle. OnInitDialog calls this again to say the register is read only.
    subtitle_ = subtitle;
    const DialogUnits du(font());
    BackgroundLayout background;
    background.title = "Tamberly";
    background.subtitle = subtitle;
    background.headerHeight = du.y(kHeaderHeight);
    // The field panel is inset 8 units at the sides, so it is 508 - 16 = 492 wide, and runs from
    // 32 to 240.
    background.panels.push_back(du.rect(8, kHeaderHeight + 6, kWidth - 16, 208));
    // The toolbar band runs from 238 to the bottom, 329 - 238 = 91 units high.
    background.toolbar = du.rect(0, 238, kWidth, kHeight - 238);
    // The picture is made at the window's full size in pixels, converted from 508 by 329 dialog
    // units.
    SetBackgroundPicture(MakeWindowBackground(QSize(du.x(kWidth), du.y(kHeight)), background));
}
