#pragma once
// CProcessNetFindDlg (dialog 132): searches a domain for its computers and adds those the
// register does not know as new assets.
//
// "Search for Computers" lists the computers of the typed domain, or, when the register has
// address ranges to search (netsearch.h), those that answer there; a line under the list says
// which it did. The search runs in the
// background (background.h) with its own copy of what it needs, and its rows and progress are
// posted to the window, which stays responsive and shows each row as it arrives. Every row starts
// checked. "OK" ends a search that is still running at once, adds the checked rows shown that are
// new to the register (on a connection of its own, opened with the connection text) and closes;
// "Cancel" ends the search and closes without writing anything.

#include "background.h"
#include "cdialog.h"
#include "serverlist.h"

#include <QDate>
#include <functional>
#include <string>
#include <vector>

class CListView;

// The search window's controls, by number.
namespace ctl::netfind {
Q_NAMESPACE
enum Control : int {
    Domain = 1112,
    Search = 1020,
    Computers = 1019,
    Progress = 1052,
    Source = 1053,
    Ok = 1124,
    Cancel = 2
};
Q_ENUM_NS(Control)
} // namespace ctl::netfind

namespace netfind {
enum Column : int { NetName = 0, Description = 1, IPAddress = 2, Details = 3, Type = 4 };
} // namespace netfind

class CProcessNetFindDlg : public CDialog {
    Q_OBJECT
public:
    explicit CProcessNetFindDlg(QWidget* parent = nullptr);

    void SetConnectionText(const std::string& connectionText) { connectionText_ = connectionText; }
    // The day written in the notes of added computers (today unless a test sets another).
    void SetToday(std::function<QDate()> today) { today_ = std::move(today); }
    // How net names are looked up (the resolver unless a test sets another); set before a search.
    void SetHostLookup(std::function<bool(const std::string&, IPv4Address&)> lookUp) { lookUp_ = std::move(lookUp); }
    // How the names of computers that refuse to say theirs are found (reverse DNS unless set).
    void SetReverseLookup(std::function<bool(const IPv4Address&, std::string&)> reverse)
    {
        reverseName_ = std::move(reverse);
    }

    // Whether a search runs, or its last rows are still to be shown.
    bool Searching() const { return search_.Running(); }

    CListView& Computers() const;
    // The rows as the list holds them and which of them are checked, top to bottom.
    std::vector<FoundComputer> ListedComputers(bool checkedOnly) const;

public slots:
    void accept() override; // OK
    void reject() override; // Cancel, Escape, closing the window

private:
    void BuildControls();
    void OnSearch();
    void ResetList();
    void ShowProgress(int entry, int entryCount);
    void AppendComputer(const FoundComputer& computer);
    void OnSearchEnded(const std::string& refusal);
    void AddCheckedComputers();

    std::string connectionText_;
    std::function<QDate()> today_;
    std::function<bool(const std::string&, IPv4Address&)> lookUp_;
    std::function<bool(const IPv4Address&, std::string&)> reverseName_;
    BackgroundTask search_;
};
