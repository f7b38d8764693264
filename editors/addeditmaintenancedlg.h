#pragma once
// CAddEditMaintenanceDlg (editor 160): adds and changes the maintenance visits of one asset: when
// it went away and came back, who tested it, whether it failed, and its certificate, which can be
// entered from here.

#include "editordlg.h"
#include "editorstatements.h"

// The controls of the maintenance editor, by number.
namespace ctl::maintenance {
Q_NAMESPACE
enum Control : int {
    Description = 1083,
    Notes = 1079,
    Supplier = 1078,
    TestFailed = 1080,
    SentAway = 1087,
    Returned = 1142,
    Certificate = 1081,
    EnterCertificate = 1120
};
Q_ENUM_NS(Control)
} // namespace ctl::maintenance

class CAddEditMaintenanceDlg : public CEditorDlg {
    Q_OBJECT
public:
    explicit CAddEditMaintenanceDlg(QWidget* parent = nullptr);

    // "Enter Certificate": a new certificate of this asset, chosen for the visit when saved.
    void EnterCertificate();

protected:
    void ClearFields() override;
    std::string LoadQuery(int key) const override { return MaintenanceLoadQuery(key, AssetId()); }
    void ShowRow(const ResultTable& row) override;
    bool ComposeSave(std::string& statement) override;

private:
    void FillCertificates(int keyToShow);
};
