#pragma once
// The accounts side of the demo register, so that it can be synchronised at once: beside the
// register, the folder Accounts names the company "Riverside", whose fixed-asset ledger holds
//  - every tenth of the first 400 register assets, with the accountant's lower current value;
//  - six assets the register does not have yet;
//  - the reference of asset RSC-00007 in small letters (the register matches it without regard
//    to case, the accounts system does not, so the export adds the register's as a new record);
// one user "manager" whose password is made at random and kept only hashed in the company and
// sealed in the register; and the four settings that reach it ("SageCompany" is left "NULL", so
// the first synchronisation asks the accounts system for it).

#include <string>

// The accounts folder beside the register `registerPath`.
std::string DemoAccountsFolder(const std::string& registerPath);

// Whether the accounts folder beside the register holds a company (its COMPANY file).
bool AccountsCompanyBeside(const std::string& registerPath);

// Writes the settings into the register, then the company. Refuses (false with `error`) when
// the accounts folder holds a company already, which is never written over.
bool CreateDemoLedger(const std::string& registerPath, std::string& error);
