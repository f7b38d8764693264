/*
 * Maps an editor number to a new editor of the matching class, owned by the caller and given
 * `parent`; the caller configures it through CEditorDlg's setters before showing it.
 */
#include "editorfactory.h"

#include "addeditassettypedlg.h"
#include "addeditcertificatedlg.h"
#include "addeditdepartmentsdlg.h"
#include "addeditmaintenancedlg.h"
#include "addeditpersonsdlg.h"
#include "addeditsuppliersdlg.h"

std::unique_ptr<CEditorDlg> MakeEditor(EditorNumber editor, QWidget* parent)
{
    switch (editor) {
    case EditorNumber::Supplier:
        return std::make_unique<CAddEditSuppliersDlg>(parent);
    case EditorNumber::Person:
        return std::make_unique<CAddEditPersonsDlg>(parent);
    case EditorNumber::Department:
        return std::make_unique<CAddEditDepartmentsDlg>(parent);
    case EditorNumber::EquipmentType:
        return std::make_unique<CAddEditAssetTypeDlg>(parent);
    case EditorNumber::Certificate:
        return std::make_unique<CAddEditCertificate>(parent);
    case EditorNumber::Maintenance:
        return std::make_unique<CAddEditMaintenanceDlg>(parent);
    case EditorNumber::None:
        break;
    }
    // EditorNumber::None, and any value outside the listed cases, gives nullptr.
    return nullptr;
}
