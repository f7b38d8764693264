/*
 * Builds a throwaway domain for tests. The browse list text is kept in memory and written whole to
 * the domain's file after each change. Names given an address go into a map shared with every
 * lookup function LookUp hands out, so a lookup taken earlier still sees computers added later.
 */
#include "testdomain.h"

#include "serverlist.h"

#include <cstdio>

// root_ is declared before scope_, so its path exists when the environment variable is pointed at
// it; Save writes an empty list so the file is there from the start.
TestDomain::TestDomain(std::string name)
    : scope_("TAMBERLY_NETWORK_ROOT", root_.path()), name_(std::move(name)),
      addresses_(std::make_shared<std::map<std::string, IPv4Address>>())
{
    Save();
}

void TestDomain::AddComputer(const BrowseComputer& computer, const std::string& address)
{
    text_ += BrowseListLine(computer) + "\n";
    unsigned a = 0, b = 0, c = 0, d = 0;
    // An empty or malformed address fails the scan, so the name gets no entry and its lookup
    // returns false.
    if (std::sscanf(address.c_str(), "%u.%u.%u.%u", &a, &b, &c, &d) == 4)
        (*addresses_)[NetNameOf(computer.name)] = {static_cast<uint8_t>(a), static_cast<uint8_t>(b),
                                                   static_cast<uint8_t>(c), static_cast<uint8_t>(d)};
    Save();
}

void TestDomain::AddComputer(const std::string& name, const std::string& comment, const std::string& address)
{
    AddComputer(BrowseComputer{name, 500, 5, 1, 0x1003, comment}, address);
}

void TestDomain::AddUser(const BrowseUser& user)
{
    text_ += BrowseListLine(user) + "\n";
    Save();
}

void TestDomain::WriteFile(const std::string& bytes)
{
    text_ = bytes;
    Save();
}

void TestDomain::Save() { WriteTestFile(path(), text_); }

std::function<bool(const std::string&, IPv4Address&)> TestDomain::LookUp() const
{
    // The lambda holds its own shared_ptr to the map, so it stays usable after this TestDomain is
    // gone.
    return [addresses = addresses_](const std::string& name, IPv4Address& address) {
        const auto found = addresses->find(name);
        if (found == addresses->end())
            return false;
        address = found->second;
        return true;
    };
}
