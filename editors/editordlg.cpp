/*
 * Builds the frame every editor shares and runs its loading and saving. The constructor makes the
 * form builder before BuildFrame, which needs its dialog units to place the buttons, close box and
 * background. OnInitDialog loads the record and only then fixes the tab order over the fields the
 * editor built. Loading and saving each open their own connection from the connection text and
 * call the editor's overrides: ClearFields, LoadQuery and ShowRow to load, ComposeSave to save.
 */
#include "editordlg.h"

#include "artwork.h"
#include "cado.h"
#include "messagebox.h"
#include "picturebutton.h"
#include "theme.h"
#include "valuetext.h"

#include <QPushButton>
#include <QToolButton>

namespace {

constexpr int kHeaderHeight = 24;

} // namespace

CEditorDlg::CEditorDlg(const Frame& frame, QWidget* parent) : CDialog(parent)
{
    setWindowTitle(frame.title);
    setFont(DialogFont());
    setStyleSheet(WindowStyleSheet());
    form_ = std::make_unique<FormBuilder>(*this);
    BuildFrame(frame);
}

void CEditorDlg::BuildFrame(const Frame& frame)
{
    const DialogUnits& du = form_->Units();
    // With the default 365 by 218 frame the buttons sit at y 196, Accept at x 237 and Cancel at x
    // 295, all in dialog units.
    const int buttonsTop = frame.height - 22;
    QPushButton* accept = form_->AddButton(ctl::editor::Accept, "&Accept", frame.width - 128, buttonsTop, 54, 15);
    accept->setDefault(true);
    accept->setAutoDefault(true);
    accept->setProperty("role", "primary");
    connect(accept, &QPushButton::clicked, this, &CEditorDlg::SaveRecord);
    connect(form_->AddButton(ctl::editor::Cancel, "&Cancel", frame.width - 70, buttonsTop, 54, 15),
            &QPushButton::clicked, this, &QDialog::reject);

    const QRect closeBox = du.rect(frame.width - 16, 7, 10, 10);
    QToolButton* close = MakePictureButton(this, ctl::editor::CloseBox, CloseIcon(), "Close");
    close->setGeometry(closeBox);
    close->setFocusPolicy(Qt::NoFocus); // Escape does what it does
    connect(close, &QToolButton::clicked, this, &QDialog::reject);
    if (frame.minimiseButton) {
        QToolButton* minimise = MakePictureButton(this, ctl::editor::MinimizeBox, MinimizeIcon(), "Minimize");
        // The minimise button goes one box width plus 4 units left of the close box and is hidden,
        // so ArrangeFocus leaves it out of the tab chain.
        minimise->setGeometry(closeBox.translated(-closeBox.width() - 4, 0));
        minimise->hide();
    }

    BackgroundLayout background;
    background.title = frame.title;
    background.subtitle = frame.subtitle;
    background.headerHeight = du.y(kHeaderHeight);
    // The panel runs from 4 units under the header to 4 units above the buttons: y 28 to 192 for
    // the default frame.
    background.panels.push_back(du.rect(8, kHeaderHeight + 4, frame.width - 16, buttonsTop - kHeaderHeight - 8));
    SetBackgroundPicture(MakeWindowBackground(QSize(du.x(frame.width), du.y(frame.height)), background));
}

void CEditorDlg::OnInitDialog()
{
    LoadRecord(recordKey_);
    ArrangeFocus();
}

// The frame's buttons are made before the editor's fields: without this, Tab would start on
// Accept, and the first Space typed would save an empty record.
void CEditorDlg::ArrangeFocus()
{
    QWidget* accept = Control(ctl::editor::Accept);
    QWidget* cancel = Control(ctl::editor::Cancel);
    std::vector<QWidget*> chain;
    for (QWidget* child : findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (child != accept && child != cancel && !child->isHidden() && (child->focusPolicy() & Qt::TabFocus))
            chain.push_back(child);
    chain.push_back(accept);
    chain.push_back(cancel);
    for (size_t i = 1; i < chain.size(); ++i)
        setTabOrder(chain[i - 1], chain[i]);
    // Only direct children that are shown and take Tab join the chain, so with no such field the
    // keyboard starts on Accept.
    chain.front()->setFocus(Qt::OtherFocusReason);
}

std::string CEditorDlg::Field(ControlId id) const { return TextOf(id).trimmed().toStdString(); }

bool CEditorDlg::Required(const std::string& text, const QString& field)
{
    if (!text.empty())
        return true;
    ShowMessage("Please fill in the " + field + ": it cannot be left empty.", {}, MessageButtons::Ok,
                MessageIcon::Warning);
    return false;
}

void CEditorDlg::SayRecordIsGone()
{
    ShowMessage("This " + windowTitle().toLower() +
                    " is no longer in the register: another program may have removed it.\n\n"
                    "Nothing was saved; what you typed is still here.",
                {}, MessageButtons::Ok, MessageIcon::Warning);
}

void CEditorDlg::LoadRecord(int key)
{
    // Fields are cleared first so that a new record, a failed connection or a key with no row
    // leaves the editor empty.
    ClearFields();
    if (newRecord_)
        return;
    CADO connection;
    if (connection.SetConnection(connectionText_) != 1)
        return; // the failure to open has been shown: one message, not one a step
    ColumnTable columns;
    ResultTable row;
    if (connection.GetADOData(LoadQuery(key), columns, row) > 0)
        ShowRow(row);
}

void CEditorDlg::SaveRecord()
{
    std::string statement;
    // ComposeSave runs before any connection opens, so a refused save never touches the database.
    if (!ComposeSave(statement))
        return;
    CADO connection;
    if (connection.SetConnection(connectionText_) != 1)
        return;
    if (newRecord_) {
        ResultTable result;
        if (connection.ExecuteSQLGetID(statement, result) > 0) {
            recordKey_ = TextToInt(GetCellText(0, 0, result));
            accept();
        }
    } else if (connection.ExecuteSQL(statement) == 1) {
        // An update that matched no row changed nothing: the key's record is gone, and the dialog
        // stays open with the typing rather than closing with OK.
        if (connection.RowsChanged() == 0)
            SayRecordIsGone();
        else
            accept();
    }
}
