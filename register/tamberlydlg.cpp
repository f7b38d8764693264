#include "tamberlydlg.h"

#include "aboutdlg.h"
#include "artwork.h"
#include "auditwindowrun.h"
#include "connectiontext.h"
#include "helpwindow.h"
#include "menurunner.h"
#include "messagebox.h"
#include "modalrunner.h"
#include "netfindall.h"
#include "quietfailures.h"
#include "registerversion.h"
#include "serverlink.h"
#include "syncwindow.h"

#include <QContextMenuEvent>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMetaEnum>
#include <QProgressBar>
#include <QPushButton>
#include <QToolButton>
#include <optional>
#include <unistd.h>

namespace {

const char kConnectionStart[] = "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=";
const char kDatabaseFile[] = "VELMOR.adb";

} // namespace

CTamberlyDlg::CTamberlyDlg(QWidget* parent) : CDialog(parent), clock_([] { return QDateTime::currentDateTime(); })
{
    setWindowTitle("Tamberly");
    setWindowIcon(ProgramIcon());
    BuildControls();
    BuildSystemMenu();
    ConnectButtons();
    ConnectListButtons();
    ConnectDueCounts();
    ConnectAuditCommands();
    ConnectFieldChanges();
    ConnectGoToTag();
}

// The background menu, top to bottom: the hidden buttons' commands, then the about box. The
// audit's entries are connected in tamberlydlgaudit.cpp; "S&top the Audit" shows only while an
// audit runs, in the place of "A&udit All".
void CTamberlyDlg::BuildSystemMenu()
{
    const struct {
        MenuCommand command;
        const char* text;
        bool separatorBefore;
    } entries[] = {
        {MenuCommand::AuditAll, "A&udit All", false},
        {MenuCommand::StopAudit, "S&top the Audit", false},
        {MenuCommand::SoftwareList, "&Software List", false},
        {MenuCommand::PrintAudit, "&Print Audit", false},
        {MenuCommand::TestConnection, "Test &Connection", false},
        {MenuCommand::SyncSage, "S&ync Sage", false},
        {MenuCommand::NetFindAll, "Ne&t Find All", false},
        {MenuCommand::About, "&About Tamberly...", true},
    };
    systemMenu_ = new QMenu(this);
    for (const auto& entry : entries) {
        if (entry.separatorBefore)
            systemMenu_->addSeparator();
        menuActions_[static_cast<size_t>(entry.command)] = systemMenu_->addAction(entry.text);
    }
    MenuAction(MenuCommand::StopAudit)->setVisible(false);
    connect(MenuAction(MenuCommand::SyncSage), &QAction::triggered, this, &CTamberlyDlg::SyncAccounts);
    connect(MenuAction(MenuCommand::NetFindAll), &QAction::triggered, this, &CTamberlyDlg::OnNetFindAll);
    connect(MenuAction(MenuCommand::About), &QAction::triggered, this, &CTamberlyDlg::OnAbout);
}

void CTamberlyDlg::contextMenuEvent(QContextMenuEvent* event)
{
    // Only the background: the controls keep their own menus.
    QWidget* under = childAt(event->pos());
    if (under && !qobject_cast<QLabel*>(under))
        return;
    RunMenu(*systemMenu_, event->globalPos());
}

// Escape while an asset is being changed, added or searched for is the form's Cancel: it would
// otherwise close the window and take the typing with it. In browse mode it closes, like Exit,
// once the user says so: a stray Escape meant for a closed drop-down should not end the program.
void CTamberlyDlg::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        if (mode_ != FormMode::Browse)
            OnCancel();
        else if (ShowMessage("Close Tamberly?", {}, MessageButtons::YesNo, MessageIcon::Question, QMessageBox::No) ==
                 QMessageBox::Yes)
            reject();
        return;
    }
    CDialog::keyPressEvent(event);
}

void CTamberlyDlg::ConnectButtons()
{
    const std::pair<ctl::Control, FormAction> navigation[] = {
        {ctl::First, FormAction::First}, {ctl::Previous, FormAction::Previous}, {ctl::Next, FormAction::Next},
        {ctl::Last, FormAction::Last},   {ctl::New, FormAction::New},           {ctl::Del, FormAction::Del},
        {ctl::Find, FormAction::Find},   {ctl::DueTest, FormAction::Overdue},   {ctl::CertExp, FormAction::DueSoon}};
    for (const auto& [id, action] : navigation)
        connect(ControlAs<QPushButton>(id), &QPushButton::clicked, this, [this, action = action] { Navigate(action); });
    connect(ControlAs<QPushButton>(ctl::Accept), &QPushButton::clicked, this, &CTamberlyDlg::OnAccept);
    connect(ControlAs<QPushButton>(ctl::Cancel), &QPushButton::clicked, this, &CTamberlyDlg::OnCancel);
    connect(ControlAs<QPushButton>(ctl::Exit), &QPushButton::clicked, this, &CTamberlyDlg::reject);
    connect(ControlAs<QToolButton>(ctl::CloseBox), &QToolButton::clicked, this, &CTamberlyDlg::reject);
    connect(ControlAs<QPushButton>(ctl::Help), &QPushButton::clicked, this, &CTamberlyDlg::OnHelp);
    connect(ControlAs<QPushButton>(ctl::SyncSage), &QPushButton::clicked, this, &CTamberlyDlg::SyncAccounts);
    connect(ControlAs<QPushButton>(ctl::Reload), &QPushButton::clicked, this, &CTamberlyDlg::OnReload);
}

// Opens VELMOR.adb in the working folder, or the register on the server that VELMOR.server
// there names. A missing file is explained with where it was looked for and how to make one; any
// other failure has been shown by the connection. Either way the window goes on, and the steps
// that can only fail the same way say nothing more.
void CTamberlyDlg::OpenRegister()
{
    connectionText_ = std::string(kConnectionStart) + kDatabaseFile;
    if (!QFileInfo::exists(kDatabaseFile) && QFileInfo::exists(kServerFileName)) {
        std::string target, problem;
        if (ReadServerFile(kServerFileName, target, problem)) {
            connectionText_ = ConnectionTextFor(target);
            connection_.SetConnection(connectionText_);
            return;
        }
        ShowMessage(QString::fromStdString(problem), {}, MessageButtons::Ok, MessageIcon::Warning);
    }
    if (QFileInfo::exists(kDatabaseFile)) {
        std::optional<QuietFailures> quiet;
        if (!AgreeToOpenRegister())
            quiet.emplace(); // not to be opened: its refusal has been read already
        connection_.SetConnection(connectionText_);
        return;
    }
    const QString folder = QDir::currentPath();
    ShowMessage(QString("There is no register in the folder\n%1\n\n"
                        "A register is the file %2 in the folder Tamberly is started from. Start Tamberly "
                        "from the folder that holds your register, or make a new, empty register here with:\n\n"
                        "tamberly-db create \"%3\"")
                    .arg(folder, kDatabaseFile, QDir(folder).filePath(kDatabaseFile)),
                {}, MessageButtons::Ok, MessageIcon::Warning);
    const QuietFailures quiet;
    connection_.SetConnection(connectionText_);
}

// A register made by a newer program is opened for reading only, when the user agrees: every
// window then opens it so (the connection text asks for reading). False when the user does not.
bool CTamberlyDlg::AgreeToOpenRegister()
{
    std::string error;
    const int version = ReadRegisterVersion(kDatabaseFile, error);
    if (version <= kRegisterVersion)
        return true; // the connection says what else is wrong, and upgrades an older one
    const auto answer = ShowMessage(QString::fromStdString(NewerRegisterText(kDatabaseFile, version)) +
                                        "\n\nOpen it for reading only? Nothing in it can be changed then.",
                                    {}, MessageButtons::YesNo, MessageIcon::Question);
    if (answer != QMessageBox::Yes)
        return false;
    connectionText_ += ";Mode=Read";
    return true;
}

// The connection opens a register it cannot write read-only: when it was asked to, or when the
// file or its folder (where the write-ahead log lives) may not be written.
bool CTamberlyDlg::RegisterReadOnly() const
{
    if (QString::fromStdString(connectionText_).contains("Mode=Read", Qt::CaseInsensitive))
        return true;
    const QFileInfo file(kDatabaseFile);
    return file.exists() && (access(kDatabaseFile, W_OK) != 0 || access(".", W_OK) != 0);
}

void CTamberlyDlg::OnInitDialog()
{
    OpenRegister();
    // Said from the start, not first when a save fails.
    if (RegisterReadOnly())
        PaintBackground("Asset Register: read only, nothing can be saved");
    if (currentQuery_.empty())
        currentQuery_ = kAllAssetsQuery;

    ClearForm();
    LoadSet(currentQuery_);
    Navigate(FormAction::First);
    ShowDueCounts();

    ControlAs<QProgressBar>(ctl::AuditProgress)->hide();
    for (ctl::Control hidden :
         {ctl::AuditAll, ctl::PrintAudit, ctl::SoftwareList, ctl::NetFindAll, ctl::SyncSage, ctl::Depreciate})
        Control(hidden)->hide();
    ApplyModeGroups();

    ControlAs<QLineEdit>(ctl::AssetTag)->setMaxLength(20);
    ControlAs<QLineEdit>(ctl::Description)->setMaxLength(100);
    ControlAs<QLineEdit>(ctl::SerialNumber)->setMaxLength(50);
}

// The import may have changed the shown asset: it is shown again unless the user is typing. A
// running audit writes to the register and shows its progress on the same line: the sync waits.
void CTamberlyDlg::SyncAccounts()
{
    if (sync_.Running())
        return;
    if (auditRun_->Running()) {
        ControlAs<QLabel>(ctl::PositionText)->setText(kSyncWaitsForTheAudit);
        return;
    }
    HoldChangesDuringSync(true);
    sync_ = StartSyncInWindow(*this, connectionText_, *ControlAs<QLabel>(ctl::PositionText),
                              *ControlAs<QProgressBar>(ctl::AuditProgress), [this](const SyncSummary&) {
                                  HoldChangesDuringSync(false);
                                  if (mode_ == FormMode::Browse)
                                      ShowAsset(currentAssetId_);
                              });
}

// The sync holds the register's transaction until it ends, and takes what the ledger holds into
// the assets: every control but Exit, Help and the title band's boxes waits for its end, and so
// do the menu's commands that write (the status line says why). A stop of a running audit stays.
void CTamberlyDlg::HoldChangesDuringSync(bool hold)
{
    for (MenuCommand command :
         {MenuCommand::AuditAll, MenuCommand::SoftwareList, MenuCommand::SyncSage, MenuCommand::NetFindAll})
        MenuAction(command)->setEnabled(!hold);
    if (!hold) {
        for (QWidget* control : heldBySync_)
            control->setEnabled(true);
        heldBySync_.clear();
        return;
    }
    const QMetaEnum controls = QMetaEnum::fromType<ctl::Control>();
    for (int i = 0; i < controls.keyCount(); ++i) {
        const auto id = static_cast<ctl::Control>(controls.value(i));
        QWidget* control = Control(id);
        const bool stays = id == ctl::Exit || id == ctl::Help || id == ctl::CloseBox || id == ctl::MinimizeBox;
        if (!control || stays || !control->isEnabled() || qobject_cast<QLabel*>(control) ||
            qobject_cast<QProgressBar*>(control))
            continue;
        control->setEnabled(false);
        heldBySync_.push_back(control);
    }
}

void CTamberlyDlg::OnAbout()
{
    CAboutDlg about(this);
    RunModal(about);
}

// Computers the search added can be reached at once: the set is loaded again. An asset being
// changed or added keeps its typing (showing position 1 would throw it away).
void CTamberlyDlg::OnNetFindAll()
{
    RunNetFindAll(this, connectionText_);
    const int loaded = LoadSet(currentQuery_);
    ApplyModeGroups();
    if (HoldsTyping(mode_))
        return;
    if (loaded)
        Navigate(FormAction::First);
    else
        ShowAsset(currentAssetId_);
}

void CTamberlyDlg::OnHelp()
{
    CHelpWindow help(QUrl("qrc:/help/index.html"), this);
    RunModal(help);
}
