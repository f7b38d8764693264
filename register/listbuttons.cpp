// The buttons that open the list window: the "..." beside each choice, which refill the choice
// after OK, and the equipment, certificate and maintenance lists of the shown asset.

#include "tamberlydlg.h"

#include "lookuploader.h"
#include "maintainlist.h"
#include "modalrunner.h"

#include <QComboBox>
#include <QPushButton>

namespace {

// Ties each "..." button to the list it opens, to the choice box that list feeds, and to the
// LookupLoader member that refills that box with a key to show again.
struct LookupButton {
    ctl::Control button;
    const char* listCode;
    ctl::Control choice;
    int (LookupLoader::*refill)(QComboBox&, int);
};

const LookupButton kLookupButtons[] = {
    {ctl::DepartmentDots, listcode::kDepartment, ctl::Department, &LookupLoader::FillDepartmentList},
    {ctl::EmployeeDots, listcode::kPerson, ctl::Employee, &LookupLoader::FillPersonList},
    {ctl::SupplierDots, listcode::kSupplier, ctl::Supplier, &LookupLoader::FillSupplierList},
    {ctl::TypeDots, listcode::kType, ctl::EquipmentType, &LookupLoader::FillTypeList},
    {ctl::StatusDots, listcode::kStatus, ctl::Status, &LookupLoader::FillStatusList},
};

} // namespace

void CTamberlyDlg::ConnectListButtons()
{
    // The lambda keeps a reference to its table entry, which lives as long as the program.
    for (const LookupButton& lookup : kLookupButtons)
        connect(ControlAs<QPushButton>(lookup.button), &QPushButton::clicked, this, [this, &lookup] {
            auto* choice = ControlAs<QComboBox>(lookup.choice);
            // Both are read before the list opens, because editing the list can change the rows
            // the box holds; an index of -1 means the asset's key is not among the box's rows.
            const bool listed = choice->currentIndex() >= 0;
            const int remembered = LookupLoader::ShownKey(*choice);
            // Only OK refills the box; Cancel, or a list code that OpenList refuses, leaves the
            // box as it was.
            if (OpenList(lookup.listCode) != QDialog::Accepted)
                return;
            (LookupLoader(connectionText_).*lookup.refill)(*choice, remembered);
            // After the refill, the remembered key is shown again even though no row holds it, so
            // the asset keeps the key it had.
            if (!listed) // a key the list did not hold stays the asset's, as it was
                LookupLoader::ShowKey(*choice, remembered);
        });
    // These lists are opened for the shown asset and the current search, and nothing is refilled
    // after they close.
    const std::pair<ctl::Control, const char*> lists[] = {{ctl::AssetList, listcode::kAssets},
                                                          {ctl::Certificates, listcode::kCertificates},
                                                          {ctl::Maintenance, listcode::kMaintenance}};
    for (const auto& [button, code] : lists)
        connect(ControlAs<QPushButton>(button), &QPushButton::clicked, this, [this, code = code] { OpenList(code); });
}

// Builds the list's setup from its code together with the current search condition, its
// description and the shown asset's key, then runs the list window modally and returns how it
// closed.
int CTamberlyDlg::OpenList(const std::string& listCode)
{
    ListConfig config;
    // A code that ListConfigFor cannot set up gives Rejected without opening anything, so callers
    // treat it as a Cancel.
    if (!ListConfigFor(listCode, {searchCondition_, searchDescription_, currentAssetId_}, config))
        return QDialog::Rejected;
    CMaintainList list(this);
    list.Configure(config, connectionText_);
    return RunModal(list);
}
