#pragma once
// CMaintainSoftwareList: the software licence list, the list window (dialog 133) over every title
// of the master software list with its installations, those not approved yet, and the licences
// held. The opener configures it as any list (SoftwareListConfig). Unlike the other lists it has
// no right-click menu, and its caption promises none: the licence count is edited in place, and
// OK saves the edited rows.
//
// Editing: a click on the list or the right arrow puts the edit box over the "Licences" cell of
// the highlighted row; the up and down arrows move to the row above or below; when the box loses
// the focus (or Enter is pressed) a changed count goes into the cell and checks the row. Escape
// in the box leaves the cell as it was.
//
// A title installed more often than it has licences is shown in red, so over-use is seen at a
// glance; nothing is refused for it.

#include "maintainlist.h"

class QLineEdit;

class CMaintainSoftwareList : public CMaintainList {
    Q_OBJECT
public:
    explicit CMaintainSoftwareList(QWidget* parent = nullptr);

    void ReloadList() override;
    // Starts editing the licence count of the highlighted row (the last, when several are).
    void StartEdit();
    // Ends the edit: a count that differs from the row's goes into the cell and checks the row.
    void EndEdit();
    // Saves the licence count of every checked row, unchecking each; returns how many were saved.
    // Counts that are not whole numbers are not written, are named in one message, and stay
    // checked in their rows as typed.
    int SaveLicences();
    int EditedRow() const { return editedRow_; }

public slots:
    // OK: saves, and closes only when a row was saved and no count was refused.
    void accept() override;

protected:
    void OnInitDialog() override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QLineEdit& Edit() const;
    bool AnyRefused() const; // a row still checked after saving
    bool OnListKey(int key);
    void MoveTo(int row);
    void ShowOverUse(int row);
    void FitTitleColumn();

    int editedRow_ = 0;
    bool editing_ = false;
};
