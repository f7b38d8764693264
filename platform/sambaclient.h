#pragma once
// What every call of Samba's client programs (net, rpcclient) shares: a quick look at the
// computer's port before the program starts, and the environment the program gets.

#include "hostlookup.h"
#include "pipedprogram.h"

#include <string>
#include <vector>

// Connects to the TCP port of `address` and lets go again, so that a computer that is off costs
// one timeout and the reason is known before a program starts. Returns 0 when it answered, else
// the reason as an errno value: ECONNREFUSED, ETIMEDOUT (also for unreachable), ECANCELED when
// `cancel` came first, or the system's error.
int ProbePort(const IPv4Address& address, int port, Deadline deadline, const Cancellation* cancel);

// Only what the programs need from the environment: nothing that could carry a login (USER,
// PASSWD ...), and messages in English so that their words can be read.
std::vector<std::string> SambaEnvironment();

// "192.168.1.20".
std::string AddressText(const IPv4Address& address);

// Host names and NetBIOS names: letters, digits, '-', '_' and '.', not starting with '-' or '.',
// so that no name can be taken for an option of a program or climb out of a folder.
bool IsComputerName(const std::string& name);
