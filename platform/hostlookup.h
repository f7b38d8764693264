#pragma once
// Host-name lookup (and its reverse) as the sockets layer's gethostbyname gave it: IPv4 addresses only, through
// the system's resolver (the hosts file, DNS ...). Blocks until the resolver answers.

#include <array>
#include <cstdint>
#include <string>

using IPv4Address = std::array<uint8_t, 4>; // in network order: 127, 0, 0, 1

// The first IPv4 address the resolver gives for `name`. Returns false, leaving `address` as it
// was, when the name does not resolve (an empty name never does).
bool LookUpHostAddress(const std::string& name, IPv4Address& address);

// The name the resolver gives for `address` (reverse DNS, the hosts file ...). Returns false,
// leaving `name` as it was, when it gives none.
bool LookUpHostName(const IPv4Address& address, std::string& name);
