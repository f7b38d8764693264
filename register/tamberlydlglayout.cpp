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
#include <QRegularExpressionValidator>

namespace {

constexpr int kWidth = 508;
constexpr int kHeight = 329;
constexpr int kHeaderHeight = 26;

// Two columns of fields: a label and its field, and a "..." button after a list.
constexpr int kLabelA = 16, kFieldA = 104, kWideA = 140;
constexpr int kLabelB = 262, kFieldB = 356, kWideB = 138;
constexpr int kListA = 122, kListB = 120, kDots = 14;
constexpr int kRow0 = 38, kRowStep = 17;

int Row(int n) { return kRow0 + n * kRowStep; }

QFont DialogFont()
{
    QFont font("DejaVu Sans");
    font.setPointSize(9);
    return font;
}

} // namespace

void CTamberlyDlg::BuildControls()
{
    setFont(DialogFont());
    setStyleSheet(WindowStyleSheet());
    FormBuilder form(*this);
    const DialogUnits& du = form.Units();

    form.AddLabel(1055, "Description", kLabelA, Row(0), 86);
    form.AddTextBox(1002, kFieldA, Row(0), kFieldB + kWideB - kFieldA, 100);
    form.AddLabel(1056, "Asset Tag", kLabelA, Row(1), 86);
    form.AddTextBox(1003, kFieldA, Row(1), kWideA, 20);
    form.AddLabel(1063, "Serial Number", kLabelB, Row(1), 84);
    form.AddTextBox(1004, kFieldB, Row(1), kWideB, 50);

    form.AddLabel(1057, "Department", kLabelA, Row(2), 86);
    form.AddList(1001, kFieldA, Row(2), kListA);
    form.AddButton(1012, "...", kFieldA + kListA + 4, Row(2) - 1, kDots);
    form.AddLabel(1058, "Employee", kLabelB, Row(2), 84);
    form.AddList(1005, kFieldB, Row(2), kListB);
    form.AddButton(1013, "...", kFieldB + kListB + 4, Row(2) - 1, kDots);

    form.AddLabel(1061, "Supplier", kLabelA, Row(3), 86);
    form.AddList(1011, kFieldA, Row(3), kListA);
    form.AddButton(1014, "...", kFieldA + kListA + 4, Row(3) - 1, kDots);
    form.AddLabel(1062, "Type of Equipment", kLabelB, Row(3), 84);
    form.AddList(1021, kFieldB, Row(3), kListB);
    form.AddButton(1022, "...", kFieldB + kListB + 4, Row(3) - 1, kDots);

    form.AddLabel(1098, "Status", kLabelA, Row(4), 86);
    form.AddList(1025, kFieldA, Row(4), kListA);
    form.AddButton(1123, "...", kFieldA + kListA + 4, Row(4) - 1, kDots);
    form.AddLabel(1059, "Date Purchased", kLabelB, Row(4), 84);
    form.AddDatePicker(1016, kFieldB, Row(4), kWideB);

    form.AddLabel(1060, "Purchase Value", kLabelA, Row(5), 86);
    form.AddTextBox(1007, kFieldA, Row(5), kWideA);
    form.AddLabel(1010, "Current Depreciated Value", kLabelB, Row(5), 92);
    form.AddTextBox(1020, kFieldB, Row(5), kWideB);

    form.AddLabel(1009, "Last Depreciation Date ...", kLabelA, Row(6), 88);
    form.AddDatePicker(1114, kFieldA, Row(6), kWideA);
    form.AddLabel(1027, "Last Test Date ...", kLabelB, Row(6), 84);
    form.AddDatePicker(1121, kFieldB, Row(6), kWideB);

    form.AddLabel(1094, "Test Valid", kLabelA, Row(7), 86);
    // Whole days only; above the longest period the box caps what is typed.
    form.AddTextBox(1029, kFieldA, Row(7), 50)
        ->setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9]{0,9}"), this));
    form.AddLabel(1067, "Days", kFieldA + 56, Row(7), 30);
    form.AddLabel(1070, "Group Managers", kLabelB, Row(7), 84);
    form.AddButton(1090, "...", kFieldB, Row(7) - 1, kDots);

    form.AddLabel(0, "Notes", kLabelA, Row(8), 86);
    form.AddNotesBox(1008, kFieldA, Row(8), kFieldB + kWideB - kFieldA, 56);

    // The shown computer's network name sits in the header; the search box takes its place.
    QLabel* netName = form.AddLabel(1044, "Static", 300, 7, 120, 12);
    netName->setProperty("role", "netname");
    netName->setAlignment(Qt::AlignCenter);
    form.AddTextBox(1065, 300, 7, 120)->setPlaceholderText("Network name");

    constexpr int kBar = 244;
    QLabel* position = form.AddLabel(1113, "Last Depreciation Date ...", 16, kBar + 2, 150);
    position->setProperty("role", "position");
    auto* progress = new QProgressBar(this);
    SetControlId(progress, 1015);
    progress->setTextVisible(false);
    progress->setGeometry(du.rect(16, kBar + 15, 150, 5));

    form.AddButton(23, "<<", 176, kBar, 26, 16);
    form.AddButton(27, "<", 204, kBar, 26, 16);
    form.AddButton(28, ">", 232, kBar, 26, 16);
    form.AddButton(29, ">>", 260, kBar, 26, 16);
    form.AddButton(20, "&New", 300, kBar, 46, 16);
    form.AddButton(21, "&Del", 350, kBar, 46, 16);
    form.AddButton(22, "&Accept", 300, kBar, 94, 16)->setProperty("role", "primary");
    form.AddButton(24, "&Cancel", 398, kBar, 46, 16);

    constexpr int kTools = 270;
    form.AddButton(1017, "&Find", 16, kTools, 48, 16)->setProperty("role", "accent");
    form.AddButton(1118, "Due &Test", 68, kTools, 50, 16);
    form.AddButton(1031, "Cert Ex&p", 122, kTools, 50, 16);
    form.AddButton(1050, "Asse&t List", 190, kTools, 56, 16);
    form.AddButton(1141, "Certificates", 250, kTools, 56, 16);
    form.AddButton(1091, "Maintenance", 310, kTools, 56, 16);
    form.AddButton(1101, "Audit Software", 370, kTools, 62, 16);

    constexpr int kEnd = 296;
    form.AddButton(1144, "A&udit All", 16, kEnd, 50, 16);
    form.AddButton(1152, "&Software List", 70, kEnd, 56, 16);
    form.AddButton(1130, "Ne&t Find All", 130, kEnd, 56, 16);
    form.AddButton(1051, "S&ync Sage", 190, kEnd, 50, 16);
    form.AddButton(1048, "&Print Audit", 244, kEnd, 50, 16);
    form.AddButton(1127, "&Depreciate", 298, kEnd, 50, 16);
    // The audit's progress shows in the free space where the hidden buttons sit.
    auto* auditProgress = new QProgressBar(this);
    SetControlId(auditProgress, 1045);
    auditProgress->setTextVisible(false);
    auditProgress->setGeometry(du.rect(16, kEnd + 6, 150, 5));
    form.AddButton(57670, "&Help", 384, kEnd, 50, 16);
    form.AddButton(2, "E&xit", 440, kEnd, 54, 16);

    const QRect closeBox = du.rect(kWidth - 16, 7, 10, 10);
    MakePictureButton(this, 1054, CloseIcon(), "Close")->setGeometry(closeBox);
    QToolButton* minimize = MakePictureButton(this, 1053, MinimizeIcon(), "Minimize");
    minimize->setGeometry(closeBox.translated(-closeBox.width() - 4, 0));
    minimize->hide();

    BackgroundLayout background;
    background.title = "Tamberly";
    background.subtitle = "Asset Register";
    background.headerHeight = du.y(kHeaderHeight);
    background.panels.push_back(du.rect(8, kHeaderHeight + 6, kWidth - 16, 208));
    background.toolbar = du.rect(0, 238, kWidth, kHeight - 238);
    SetBackgroundPicture(MakeWindowBackground(QSize(du.x(kWidth), du.y(kHeight)), background));
}
