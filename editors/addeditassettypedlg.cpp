/*
 * Lays out the equipment type editor as one description box above four check boxes, and converts
 * between those controls and an EquipmentTypeRecord in both directions. ShowRow fills the controls
 * from a loaded row and ClearFields resets them. ComposeSave reads the controls back into a record
 * and turns it into an insert or an update statement.
 */
#include "addeditassettypedlg.h"

#include <QCheckBox>

CAddEditAssetTypeDlg::CAddEditAssetTypeDlg(QWidget* parent)
    : CEditorDlg({"Equipment Type", "Kinds of equipment the club keeps"}, parent)
{
    FormBuilder& form = Form();
    form.AddCaption("Equipment Type", kLabelX, FieldRow(1), kLabelWidth);
    form.AddTextBox(ctl::assettype::Description, kFieldX, FieldRow(1), kFieldWidth,
                    EquipmentTypeRecord::kDescriptionSize);
    // Screen order, one row each from row 2 below the description: Electrical, Computer,
    // Networked, Safety.
    const std::pair<ctl::assettype::Control, const char*> boxes[] = {{ctl::assettype::Electrical, "Is Electrical"},
                                                                     {ctl::assettype::Computer, "Is Computer"},
                                                                     {ctl::assettype::Networked, "Is Networked"},
                                                                     {ctl::assettype::Safety, "Is Safety"}};
    int row = 2;
    for (const auto& [id, text] : boxes)
        form.AddCheckBox(id, text, kFieldX, FieldRow(row++), 120);
}

void CAddEditAssetTypeDlg::ClearFields()
{
    SetTextBox(ctl::assettype::Description, "");
    for (auto id :
         {ctl::assettype::Electrical, ctl::assettype::Computer, ctl::assettype::Networked, ctl::assettype::Safety})
        ControlAs<QCheckBox>(id)->setChecked(false);
}

void CAddEditAssetTypeDlg::ShowRow(const ResultTable& row)
{
    const EquipmentTypeRecord t = EquipmentTypeFromRow(row);
    SetTextBox(ctl::assettype::Description, QString::fromStdString(t.description));
    ControlAs<QCheckBox>(ctl::assettype::Networked)->setChecked(t.networked);
    ControlAs<QCheckBox>(ctl::assettype::Computer)->setChecked(t.computer);
    ControlAs<QCheckBox>(ctl::assettype::Electrical)->setChecked(t.electrical);
    ControlAs<QCheckBox>(ctl::assettype::Safety)->setChecked(t.safety);
}

bool CAddEditAssetTypeDlg::ComposeSave(std::string& statement)
{
    // Positional: the values fill the record's members in declaration order, so this list follows
    // that order and not the boxes' order on screen.
    const EquipmentTypeRecord t{Field(ctl::assettype::Description),
                                ControlAs<QCheckBox>(ctl::assettype::Networked)->isChecked(),
                                ControlAs<QCheckBox>(ctl::assettype::Computer)->isChecked(),
                                ControlAs<QCheckBox>(ctl::assettype::Electrical)->isChecked(),
                                ControlAs<QCheckBox>(ctl::assettype::Safety)->isChecked()};
    // A refused description returns false and leaves statement unassigned.
    if (!Required(t.description, "Equipment Type"))
        return false;
    // NewRecord decides between an insert and an update of the row keyed by GetRecordId.
    statement = NewRecord() ? EquipmentTypeInsert(t) : EquipmentTypeUpdate(t, GetRecordId());
    return true;
}
