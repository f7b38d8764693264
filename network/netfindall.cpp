#include "netfindall.h"

#include "domainusers.h"
#include "messagebox.h"
#include "modalrunner.h"
#include "netdomain.h"
#include "processnetfinddlg.h"

bool RunNetFindAll(QWidget* parent, const std::string& connectionText)
{
    CProcessNetFindDlg search(parent);
    search.SetConnectionText(connectionText);
    if (RunModal(search) != QDialog::Accepted)
        return false;
    std::vector<NetDisplayUser> users;
    const long status = ListDomainUsers(UserQueryDomain(connectionText), users);
    if (status != 0)
        ShowMessage(QString::fromStdString(SystemErrorText(status)), {}, MessageButtons::Ok);
    return true;
}
