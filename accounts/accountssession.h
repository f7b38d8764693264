#pragma once
// The accounts system's objects that one transfer holds, and the calls the link makes on them by
// dispatch identifier. A failed call is thrown as an AccountsError, which the transfer that made
// it catches (the error never leaves the accounts core).

#include "dispatch.h"

#include <string>
#include <unordered_map>

// The failure of a call into the accounts system: its source and description texts.
struct AccountsError {
    std::string source;
    std::string description;
};

// The objects OpenAccounts obtains, in the order it obtains them; they are released in reverse.
class AccountsSession {
public:
    AccountsSession() = default;
    ~AccountsSession() { Release(); }
    AccountsSession(const AccountsSession&) = delete;
    AccountsSession& operator=(const AccountsSession&) = delete;

    // Engine member 7: the company of an accounts folder.
    std::string SelectCompany(const std::string& companyPath);
    // Engine member 1, then collection member 2 with "WS".
    void CreateWorkspace();
    // Workspace member 4: company, user name, password, "SDO". False when the accounts system
    // refused the log-on; the next call then fails with the reason.
    bool Connect(const std::string& company, const std::string& user, const std::string& password);
    // Workspace member 5 with "AssetRecord".
    void CreateAssetRecord();
    // Workspace member 6. Throws when the accounts system could not keep what was written.
    void Disconnect();

    // The record object's members.
    bool MoveFirst();
    bool MoveNext();
    bool AddNew();
    bool Edit();
    bool Update();
    // A field of the current record, as text (numbers with the user's decimal separator).
    std::string ReadField(const char* name);
    // A field of the current record as the accounts system gives it (a number or a text).
    Variant ReadValue(const char* name);
    void WriteField(const char* name, Variant value);

    // Gives every object back, last obtained first.
    void Release();

    DispatchPtr engine;
    DispatchPtr workspaces;
    DispatchPtr workspace;
    DispatchPtr record;
    bool connectCalled = false;

private:
    // Field collection member 2: the field of that name.
    const DispatchPtr& FindField(const char* name);
    DispatchPtr fields_;
    std::unordered_map<std::string, DispatchPtr> fieldsByName_;
};
