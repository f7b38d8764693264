#pragma once
// CAddEditCertificate (editor 158): adds and changes the test certificates of one asset.

#include "editordlg.h"
#include "editorstatements.h"

// The controls of the certificate editor, by number.
namespace ctl::certificate {
Q_NAMESPACE
enum Control : int { Description = 1093, Number = 1069, Supplier = 1011, Date = 1071, Period = 1072, Notes = 1023 };
Q_ENUM_NS(Control)
} // namespace ctl::certificate

class CAddEditCertificate : public CEditorDlg {
    Q_OBJECT
public:
    explicit CAddEditCertificate(QWidget* parent = nullptr);

    static constexpr const char* kPeriodMessage = "The validation period must be a whole number of days.";

protected:
    void ClearFields() override;
    std::string LoadQuery(int key) const override { return CertificateLoadQuery(key); }
    void ShowRow(const ResultTable& row) override;
    bool ComposeSave(std::string& statement) override;
};
