#pragma once
// CAddEditPersonsDlg (editor 130): adds and changes the people to whom assets are issued.

#include "editordlg.h"
#include "editorstatements.h"

class CAddEditPersonsDlg : public CEditorDlg {
    Q_OBJECT
public:
    explicit CAddEditPersonsDlg(QWidget* parent = nullptr);

protected:
    void ClearFields() override;
    std::string LoadQuery(int key) const override { return PersonLoadQuery(key); }
    void ShowRow(const ResultTable& row) override;
    bool ComposeSave(std::string& statement) override;

private:
    PersonRecord Read() const;
};
