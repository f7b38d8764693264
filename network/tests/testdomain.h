#pragma once
// A domain for the network tests: its browse list in a network root of its own
// (TAMBERLY_NETWORK_ROOT, for the life of the object), and a host lookup that knows only the
// addresses the test gave its computers.

#include "browselist.h"
#include "hostlookup.h"
#include "testfiles.h"

#include <functional>
#include <map>
#include <memory>
#include <string>

class TestDomain {
public:
    explicit TestDomain(std::string name = "CLUB");

    // Adds a computer to the browse list; it resolves to `address` ("" for a name that never does).
    void AddComputer(const BrowseComputer& computer, const std::string& address);
    // Adds a computer of type 0x1003 (a Windows NT server) with that comment.
    void AddComputer(const std::string& name, const std::string& comment, const std::string& address);
    void AddUser(const BrowseUser& user);
    // Replaces the browse list with these bytes.
    void WriteFile(const std::string& bytes);

    const std::string& name() const { return name_; }
    std::string path() const { return root_ / BrowseListFileName(name_); }
    std::string root() const { return root_.path(); }
    // Resolves the names added with an address (without their leading backslashes).
    std::function<bool(const std::string&, IPv4Address&)> LookUp() const;

private:
    void Save();

    TestFolder root_;
    EnvironmentScope scope_;
    std::string name_;
    std::string text_;
    std::shared_ptr<std::map<std::string, IPv4Address>> addresses_;
};
