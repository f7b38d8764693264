#include "addeditassettypedlg.h"

#include <QCheckBox>

namespace {

enum Control { kDescription = 1133, kElectrical = 1030, kComputer = 1136, kNetworked = 1110, kSafety = 1106 };

} // namespace

CAddEditAssetTypeDlg::CAddEditAssetTypeDlg(QWidget* parent)
    : CEditorDlg({"Equipment Type", "Kinds of equipment the club keeps"}, parent)
{
    FormBuilder& form = Form();
    form.AddLabel(0, "Equipment Type", kLabelX, FieldRow(1), kLabelWidth);
    form.AddTextBox(kDescription, kFieldX, FieldRow(1), kFieldWidth);
    const std::pair<int, const char*> boxes[] = {{kElectrical, "Is Electrical"},
                                                 {kComputer, "Is Computer"},
                                                 {kNetworked, "Is Networked"},
                                                 {kSafety, "Is Safety"}};
    int row = 2;
    for (const auto& [id, text] : boxes)
        form.AddCheckBox(id, text, kFieldX, FieldRow(row++), 120);
}

void CAddEditAssetTypeDlg::ClearFields()
{
    SetTextBox(kDescription, "");
    for (int id : {kElectrical, kComputer, kNetworked, kSafety})
        ControlAs<QCheckBox>(id)->setChecked(false);
}

void CAddEditAssetTypeDlg::ShowRow(const ResultTable& row)
{
    const EquipmentTypeRecord t = EquipmentTypeFromRow(row);
    SetTextBox(kDescription, QString::fromStdString(t.description));
    ControlAs<QCheckBox>(kNetworked)->setChecked(t.networked);
    ControlAs<QCheckBox>(kComputer)->setChecked(t.computer);
    ControlAs<QCheckBox>(kElectrical)->setChecked(t.electrical);
    ControlAs<QCheckBox>(kSafety)->setChecked(t.safety);
}

bool CAddEditAssetTypeDlg::ComposeSave(std::string& statement)
{
    const EquipmentTypeRecord t{TextOf(kDescription).toStdString(), ControlAs<QCheckBox>(kNetworked)->isChecked(),
                                ControlAs<QCheckBox>(kComputer)->isChecked(),
                                ControlAs<QCheckBox>(kElectrical)->isChecked(),
                                ControlAs<QCheckBox>(kSafety)->isChecked()};
    statement = NewRecord() ? EquipmentTypeInsert(t) : EquipmentTypeUpdate(t, GetRecordId());
    return true;
}
