/*
 * Runs the network search dialog. Once it closes with OK, reads the domain's users through the
 * search settings, and shows a warning but still returns true when they cannot be read.
 */
#include "netfindall.h"

#include "domainusers.h"
#include "messagebox.h"
#include "modalrunner.h"
#include "netdomain.h"
#include "netsearch.h"
#include "processnetfinddlg.h"

bool RunNetFindAll(QWidget* parent, const std::string& connectionText)
{
    CProcessNetFindDlg search(parent);
    search.SetConnectionText(connectionText);
    // Cancel, or closing the window, returns false before any user is read.
    if (RunModal(search) != QDialog::Accepted)
        return false;
    std::vector<NetDisplayUser> users;
    const std::string domain = UserQueryDomain(connectionText);
    // The users come from the domain controller setting when it is set, else from the browse list
    // of `domain`.
    const long status = ListSearchUsers(ReadNetSearchSettings(connectionText), domain, users);
    // The computers are in the register by now: the message must not read as if the search failed.
    if (status != 0)
        ShowMessage(QString("The computers found were added. The user list of the domain %1 could not be read: %2")
                        .arg(QString::fromStdString(DomainShown(domain)),
                             QString::fromStdString(SystemErrorText(status)).trimmed()),
                    "Net Find All", MessageButtons::Ok, MessageIcon::Warning);
    return true;
}
