#include "tamberlydlg.h"

#include "aboutdlg.h"
#include "artwork.h"
#include "helpwindow.h"
#include "modalrunner.h"
#include "valuetext.h"

#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QToolButton>

namespace {

const char kConnectionStart[] = "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=";
const char kDatabaseFile[] = "VELMOR.adb";
const char kAllAssets[] = "Select * from Asset order by description";

} // namespace

CTamberlyDlg::CTamberlyDlg(QWidget* parent) : CDialog(parent), clock_([] { return QDateTime::currentDateTime(); })
{
    setWindowTitle("Tamberly");
    setWindowIcon(ProgramIcon());
    BuildControls();
    BuildSystemMenu();
    ConnectButtons();
    ConnectFieldChanges();
}

void CTamberlyDlg::BuildSystemMenu()
{
    systemMenu_ = new QMenu(this);
    systemMenu_->addSeparator();
    systemMenu_->addAction("&About Tamberly...", this, &CTamberlyDlg::OnAbout);
}

void CTamberlyDlg::contextMenuEvent(QContextMenuEvent* event)
{
    // Only the background: the controls keep their own menus.
    QWidget* under = childAt(event->pos());
    if (under && !qobject_cast<QLabel*>(under))
        return;
    systemMenu_->exec(event->globalPos());
}

// Escape while an asset is being changed, added or searched for is the form's Cancel: it would
// otherwise close the window and take the typing with it. In browse mode it closes, like Exit.
void CTamberlyDlg::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape && (newMode_ || modified_ || findMode_)) {
        OnCancel();
        return;
    }
    CDialog::keyPressEvent(event);
}

void CTamberlyDlg::ConnectButtons()
{
    const std::pair<int, int> navigation[] = {{23, 1}, {27, 2}, {28, 3}, {29, 4}, {20, 5}, {21, 6},
                                              {1017, 7}, {1118, 11}, {1031, 12}};
    for (const auto& [id, action] : navigation)
        connect(ControlAs<QPushButton>(id), &QPushButton::clicked, this, [this, action] { Navigate(action); });
    connect(ControlAs<QPushButton>(22), &QPushButton::clicked, this, &CTamberlyDlg::OnAccept);
    connect(ControlAs<QPushButton>(24), &QPushButton::clicked, this, &CTamberlyDlg::OnCancel);
    connect(ControlAs<QPushButton>(2), &QPushButton::clicked, this, &QDialog::reject);
    connect(ControlAs<QToolButton>(1054), &QToolButton::clicked, this, &QDialog::reject);
    connect(ControlAs<QPushButton>(57670), &QPushButton::clicked, this, &CTamberlyDlg::OnHelp);
}

void CTamberlyDlg::OnInitDialog()
{
    connectionText_ = std::string(kConnectionStart) + kDatabaseFile;
    connection_.SetConnection(connectionText_); // a failure has been shown; every later step shows its own

    SetEditGroup(false);
    if (currentQuery_.empty())
        currentQuery_ = kAllAssets;

    ClearForm();
    LoadSet(currentQuery_);
    Navigate(1);

    ControlAs<QProgressBar>(1045)->hide();
    for (int hidden : {1101, 1144, 1048, 1152, 1130, 1051, 1127})
        Control(hidden)->hide();
    ShowNetworkName(hasNetworkName_ ? TextOf(1044).toStdString() : "NULL");
    Control(1141)->show();
    Control(1091)->show();
    Control(1065)->hide();

    ControlAs<QLineEdit>(1003)->setMaxLength(20);
    ControlAs<QLineEdit>(1002)->setMaxLength(100);
    ControlAs<QLineEdit>(1004)->setMaxLength(50);
}

void CTamberlyDlg::OnAbout()
{
    CAboutDlg about(this);
    RunModal(about);
}

void CTamberlyDlg::OnHelp()
{
    CHelpWindow help(QUrl("qrc:/help/index.html"), this);
    RunModal(help);
}
