#pragma once
// The files that come with tamberly-db. In a build they all lie beside it in bin/; installed, the
// programs lie in /usr/bin and the accounts engine in /usr/lib/tamberly.

#include <string>

// The accounts engine's component library: beside this program when it is there, else in
// lib/tamberly beside this program's folder (that path also when neither exists).
std::string AccountsEnginePath();
