#pragma once
// The user accounts of a domain, and the system's text for an error number.

#include "netapi.h"

#include <functional>
#include <string>
#include <vector>

// Appends every user account of `domain` ("" for this computer) to `users`: account name,
// comment, flags, full name and user identifier, read in batches of at most 10. Returns 0, or
// the platform's error number (what was read so far stays appended).
long ListDomainUsers(const std::string& domain, std::vector<NetDisplayUser>& users);

// Reads accounts `query` gives, in batches from index 0 (then the last account's nextIndex) while
// it answers kMoreData, and appends them to `users`. Returns 0 or the first other error number.
using UserBatchQuery = std::function<long(uint32_t index, uint32_t count, std::vector<NetDisplayUser>& batch)>;
long ReadUsersInBatches(const UserBatchQuery& query, std::vector<NetDisplayUser>& users);

// The operating system's message text for an error number, as it comes (with its line break).
std::string SystemErrorText(long error);
