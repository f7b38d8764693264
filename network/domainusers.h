#pragma once
// The user accounts of a domain, and the system's text for an error number.

#include <cstdint>
#include <string>
#include <vector>

struct DomainUser {
    std::string name;
    std::string comment;
    uint32_t flags = 0;
    std::string fullName;
    uint32_t userId = 0;
};

// Appends every user account of `domain` ("" for this computer) to `users`, read in batches of
// at most 10. Returns 0, or the platform's error number (what was read so far stays appended).
long ListDomainUsers(const std::string& domain, std::vector<DomainUser>& users);

// The operating system's message text for an error number, as it comes (with its line break).
std::string SystemErrorText(long error);
