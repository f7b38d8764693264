/*
 * Declares the certificate editor's overrides of the CEditorDlg hooks for clearing, loading,
 * showing and saving one certificate.
 */
#pragma once
// CAddEditCertificate (editor 158): adds and changes the test certificates of one asset.

#include "editordlg.h"
#include "editorstatements.h"

class CAddEditCertificate : public CEditorDlg {
    Q_OBJECT
public:
    explicit CAddEditCertificate(QWidget* parent = nullptr);

    // The warning ComposeSave shows when the period text is not a number.
    static constexpr const char* kPeriodMessage = "The validation period must be a whole number of days.";

protected:
    void ClearFields() override;
    std::string LoadQuery(int key) const override { return CertificateLoadQuery(key); }
    void ShowRow(const ResultTable& row) override;
    bool ComposeSave(std::string& statement) override;
};
