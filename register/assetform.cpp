// The asset form of the main window: the current set, stepping through it, showing, clearing
// and saving an asset, and the Accept and Cancel buttons.

#include "tamberlydlg.h"

#include "datepicker.h"
#include "filling.h"
#include "lookuploader.h"
#include "messagebox.h"
#include "valuetext.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>

namespace {

// Columns of the asset query.
enum AssetColumn {
    kTag = 1, kDepartment, kPerson, kDescription, kSerial, kPurchased, kPurchaseValue, kCurrentValue,
    kLastDevalue, kSupplier, kType, kNotes, kNetName, kLastTest, kTestValid, kStatus
};

const int kListIds[] = {1001, 1005, 1011, 1021, 1025};

// A key kept for a list whose entries do not include the asset's own: saving writes it back.
const char kUnlistedKey[] = "unlistedKey";

} // namespace

void CTamberlyDlg::SetEditGroup(bool on)
{
    for (int id : {22, 24})
        Control(id)->setVisible(on);
    for (int id : {23, 27, 28, 29, 20, 21, 1017, 1118, 1031, 1091, 1141, 1050})
        Control(id)->setVisible(!on);
}

void CTamberlyDlg::ConnectFieldChanges()
{
    for (int id : {1002, 1003, 1004, 1007, 1020, 1029})
        connect(ControlAs<QLineEdit>(id), &QLineEdit::textChanged, this, &CTamberlyDlg::OnFieldChanged);
    connect(ControlAs<QPlainTextEdit>(1008), &QPlainTextEdit::textChanged, this, &CTamberlyDlg::OnFieldChanged);
    for (int id : kListIds)
        connect(ControlAs<QComboBox>(id), &QComboBox::currentIndexChanged, this, &CTamberlyDlg::OnFieldChanged);
    for (int id : {1016, 1114, 1121})
        connect(ControlAs<CDatePicker>(id), &QDateTimeEdit::dateTimeChanged, this, &CTamberlyDlg::OnFieldChanged);
    connect(ControlAs<QLineEdit>(1029), &QLineEdit::textChanged, this, &CTamberlyDlg::OnTestValidChanged);
}

void CTamberlyDlg::OnFieldChanged()
{
    if (filling_ || newMode_)
        return;
    modified_ = true;
    SetEditGroup(true);
}

void CTamberlyDlg::OnTestValidChanged()
{
    auto* box = ControlAs<QLineEdit>(1029);
    if (TextToInt(box->text().toStdString()) > 32000)
        box->setText("32000");
}

int CTamberlyDlg::LoadSet(const std::string& query)
{
    ColumnTable columns;
    ResultTable rows;
    const int count = connection_.GetADOData(query, columns, rows);
    if (count < 1) {
        ShowMessage("No Records were returned");
        return 0;
    }
    recordCount_ = count;
    ControlAs<QProgressBar>(1015)->setRange(1, recordCount_);
    recordIndex_ = CreateResultArray(2, recordCount_);
    for (int i = 0; i < count; ++i) {
        recordIndex_.at(0, i) = CellValue::Text(IntToText(i));
        recordIndex_.at(1, i) = CellValue::Text(GetCellText(i, 0, rows));
    }
    return 1;
}

void CTamberlyDlg::Navigate(int action)
{
    switch (action) {
    case 1:
        currentPosition_ = 1;
        break;
    case 2:
        if (currentPosition_ > 1)
            --currentPosition_;
        break;
    case 3:
        if (currentPosition_ < recordCount_)
            ++currentPosition_;
        break;
    case 4:
        currentPosition_ = recordCount_;
        break;
    case 5:
        ClearForm();
        currentAssetId_ = TextToInt(GetCellText(currentPosition_ - 1, 1, recordIndex_));
        newMode_ = true;
        SetEditGroup(true);
        return;
    case 6:
        break;
    case 7:
        StartFind();
        return;
    case 10:
        ShowAsset(currentAssetId_);
        return;
    case 11:
        ListOverdue(clock_());
        return;
    case 12:
        ListDueSoon(clock_());
        return;
    default:
        return;
    }
    ShowPosition();
}

void CTamberlyDlg::ShowPosition()
{
    ControlAs<QProgressBar>(1015)->setValue(currentPosition_);
    ControlAs<QLabel>(1113)->setText(QString("Current Record is %1 of %2").arg(currentPosition_).arg(recordCount_));
    currentAssetId_ = TextToInt(GetCellText(currentPosition_ - 1, 1, recordIndex_));
    ShowAsset(currentAssetId_);
}

void CTamberlyDlg::SetTextBox(int id, const QString& text)
{
    if (auto* notes = ControlAs<QPlainTextEdit>(id))
        notes->setPlainText(text);
    else
        ControlAs<QLineEdit>(id)->setText(text);
}

QString CTamberlyDlg::TextOf(int id) const
{
    if (auto* notes = ControlAs<QPlainTextEdit>(id))
        return notes->toPlainText();
    if (auto* label = ControlAs<QLabel>(id))
        return label->text();
    return ControlAs<QLineEdit>(id)->text();
}

// A list whose entries do not hold the asset's key shows no entry and keeps the key for saving,
// so that showing or saving an asset never hands it the previous asset's choice.
void CTamberlyDlg::SelectKey(int listId, int key)
{
    auto* list = ControlAs<QComboBox>(listId);
    if (LookupLoader::SelectByKey(*list, key)) {
        list->setProperty(kUnlistedKey, QVariant());
        return;
    }
    list->setCurrentIndex(-1);
    list->setProperty(kUnlistedKey, key);
}

int CTamberlyDlg::KeyOf(int listId) const
{
    const auto* list = ControlAs<QComboBox>(listId);
    if (list->currentIndex() < 0 && list->property(kUnlistedKey).isValid())
        return list->property(kUnlistedKey).toInt();
    return LookupLoader::SelectedKey(*list);
}

void CTamberlyDlg::ShowNetworkName(const std::string& name)
{
    hasNetworkName_ = name != "NULL";
    auto* label = ControlAs<QLabel>(1044);
    label->setText(hasNetworkName_ ? QString::fromStdString(name) : QString());
    label->setVisible(hasNetworkName_);
    Control(1101)->setVisible(hasNetworkName_);
}

int CTamberlyDlg::ShowAsset(int key)
{
    ColumnTable columns;
    ResultTable row;
    const std::string query =
        std::string("SELECT Asset.Asset_ID, ") + "Asset.Company_Asset_ID, " + "Asset.Department_ID," +
        "Asset.Person_ID, " + "Asset.Description, " + "Asset.Serial_Number," + "Asset.Date_Purchased, " +
        "Asset.Purchase_Value, " + "Asset.Current_Value, " + "Asset.Last_Devalue, " + "Asset.Supplier_ID, " +
        "Asset.Asset_Type_ID, " + "Asset.Notes, " + "Asset.Net_Name, " + "Asset.Last_Test, " +
        "Asset.Test_Valid_Period, " + "Asset.Asset_Status_ID, " + "Asset.Group_Manager_ID " + "FROM Asset " +
        "WHERE (((Asset.Asset_ID)=" + IntToText(key) + "))";
    if (connection_.GetADOData(query, columns, row) < 1)
        return 0;

    const Filling filling(filling_);
    // A Null column shows as an empty box, so that saving the asset keeps it empty.
    auto text = [&](int column) {
        return row.at(column, 0).isNull() ? QString() : QString::fromStdString(GetCellText(0, column, row));
    };
    SetTextBox(1002, text(kDescription));
    SetTextBox(1003, text(kTag));
    SetTextBox(1004, text(kSerial));
    ControlAs<CDatePicker>(1016)->SetValue(GetCellValue(0, kPurchased, row));
    ControlAs<CDatePicker>(1114)->SetValue(GetCellValue(0, kLastDevalue, row));
    ControlAs<CDatePicker>(1121)->SetValue(GetCellValue(0, kLastTest, row));
    SetTextBox(1007, text(kPurchaseValue));
    SetTextBox(1008, text(kNotes));
    SetTextBox(1020, text(kCurrentValue));
    SetTextBox(1029, text(kTestValid));
    const std::pair<int, int> lists[] = {
        {1001, kDepartment}, {1005, kPerson}, {1011, kSupplier}, {1021, kType}, {1025, kStatus}};
    for (const auto& [listId, column] : lists)
        SelectKey(listId, TextToInt(GetCellText(0, column, row)));
    ShowNetworkName(GetCellText(0, kNetName, row));

    modified_ = false;
    SetEditGroup(false);
    return 1;
}

void CTamberlyDlg::ClearForm()
{
    const Filling filling(filling_);
    for (int id : {1002, 1003, 1004, 1008})
        SetTextBox(id, QString());
    SetTextBox(1007, "0");
    SetTextBox(1020, "0");
    LookupLoader loader(connectionText_);
    loader.FillDepartmentList(*ControlAs<QComboBox>(1001), 0);
    loader.FillPersonList(*ControlAs<QComboBox>(1005), 0);
    loader.FillSupplierList(*ControlAs<QComboBox>(1011), 0);
    loader.FillTypeList(*ControlAs<QComboBox>(1021), 0);
    loader.FillStatusList(*ControlAs<QComboBox>(1025), 0);
    for (int id : kListIds)
        ControlAs<QComboBox>(id)->setProperty(kUnlistedKey, QVariant());
}

// "#date#", or Null for a picker that holds no date (a Null column stays Null).
std::string CTamberlyDlg::DateLiteral(int pickerId) const
{
    const CellValue value = ControlAs<CDatePicker>(pickerId)->Value();
    if (value.isNull())
        return "Null";
    std::string literal(1, '#');
    literal += SQLDate(value);
    literal += '#';
    return literal;
}

std::string CTamberlyDlg::InsertStatement() const
{
    auto text = [this](int id) { return SQLText(TextOf(id).toStdString()); };
    auto number = [this](int id) { return NumberToText(TextToNumber(TextOf(id).toStdString())); };
    return std::string("Insert into Asset (Company_Asset_ID,Department_ID, Asset_Status_ID, Person_ID,Description,"
                       "Serial_Number,Date_Purchased,") +
           "Purchase_Value, Current_Value, Last_Devalue, Test_Valid_Period, Last_Test,  Supplier_ID, Notes, "
           "Asset_Type_ID, Group_Manager_ID ) Values ( " +
           text(1003) + "," + " " + IntToText(KeyOf(1001)) + "," + " " + IntToText(KeyOf(1025)) + "," + " " +
           IntToText(KeyOf(1005)) + "," + text(1002) + "," + text(1004) + "," + DateLiteral(1016) + "," +
           number(1007) + "," + number(1020) + "," + DateLiteral(1114) + "," +
           IntToText(TextToInt(TextOf(1029).toStdString())) + "," + DateLiteral(1121) + "," + " " +
           IntToText(KeyOf(1011)) + "," + text(1008) + "," + " " + IntToText(KeyOf(1021)) + "," + " " + "0" + ")";
}

std::string CTamberlyDlg::UpdateStatement() const
{
    auto text = [this](int id) { return SQLText(TextOf(id).toStdString()); };
    auto number = [this](int id) { return NumberToText(TextToNumber(TextOf(id).toStdString())); };
    return std::string("Update Asset Asset Set ") + " Company_Asset_ID = " + text(1003) + "," +
           " Department_ID = " + IntToText(KeyOf(1001)) + "," + " Person_ID = " + IntToText(KeyOf(1005)) + "," +
           " Description = " + text(1002) + "," + " Serial_Number = " + text(1004) + "," +
           " Date_Purchased = " + DateLiteral(1016) + "," + " Purchase_Value = " + number(1007) + "," +
           " Current_Value = " + number(1020) + "," + " Last_Devalue = " + DateLiteral(1114) + "," +
           " Supplier_ID = " + IntToText(KeyOf(1011)) + "," + " Notes = " + text(1008) + "," +
           " Asset_Type_ID = " + IntToText(KeyOf(1021)) + "," +
           " Test_Valid_Period = " + IntToText(TextToInt(TextOf(1029).toStdString())) + "," +
           " Last_Test = " + DateLiteral(1121) + "," + " Asset_Status_ID = " + IntToText(KeyOf(1025)) + "," +
           " Group_Manager_ID = " + "0" + " Where Asset_ID = " + IntToText(currentAssetId_);
}

int CTamberlyDlg::SaveAsset(bool isNew)
{
    if (!isNew)
        return connection_.ExecuteSQL(UpdateStatement()) == 1 ? 1 : 0;
    ResultTable result;
    if (connection_.ExecuteSQLGetID(InsertStatement(), result) < 1)
        return 0;
    currentAssetId_ = TextToInt(GetCellText(0, 0, result));
    return 1;
}

void CTamberlyDlg::OnAccept()
{
    if (newMode_) {
        if (!SaveAsset(true))
            return;
        newMode_ = false;
        LoadSet(currentQuery_);
        ShowAsset(currentAssetId_);
        SetEditGroup(false);
    } else if (findMode_) {
        RunFind();
    } else if (modified_) {
        if (!SaveAsset(false))
            return;
        modified_ = false;
        ShowAsset(currentAssetId_);
        SetEditGroup(false);
    }
}

void CTamberlyDlg::OnCancel()
{
    if (newMode_) {
        newMode_ = false;
        ShowAsset(currentAssetId_);
        SetEditGroup(false);
    }
    if (findMode_) {
        findMode_ = false;
        ShowAsset(currentAssetId_);
        SetFindGroup(false);
    }
    if (modified_) {
        modified_ = false;
        ShowAsset(currentAssetId_);
        SetEditGroup(false);
    }
}
