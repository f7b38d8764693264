#pragma once
// The user accounts of a domain, and the system's text for an error number.

#include "netapi.h"

#include <string>
#include <vector>

// Appends every user account of `domain` ("" for this computer) to `users`: account name,
// comment, flags, full name and user identifier, read in batches of at most 10. Returns 0, or
// the platform's error number (what was read so far stays appended).
long ListDomainUsers(const std::string& domain, std::vector<NetDisplayUser>& users);

// The operating system's message text for an error number, as it comes (with its line break).
std::string SystemErrorText(long error);
