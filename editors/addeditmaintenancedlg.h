#pragma once
// CAddEditMaintenanceDlg (editor 160): adds and changes the maintenance visits of one asset: when
// it went away and came back, who tested it, whether it failed, and its certificate, which can be
// entered from here.

#include "editordlg.h"
#include "editorstatements.h"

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
