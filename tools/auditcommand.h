#pragma once
// tamberly-db audit: the audit run of "A&udit All" from a shell, for a nightly run from cron. It
// runs the same code as the window, prints one line for each computer (audited, or skipped and
// why) and a summary. Registry exports are read from TAMBERLY_REGISTRY_ROOT when it is set, else
// from the "registry" folder beside the register when there is one; when the register's settings
// switch live reading on, computers are read over the network instead (see liveaudit.h).
//
// "tamberly-db audit FILE --check COMPUTER" reads one computer live with the register's settings,
// whether live reading is on or not, and says what happened.

// argv as main gets it ("tamberly-db audit FILE [--check COMPUTER]"). Returns the exit status: 0
// when the run went through (skipped computers are not failures) or the checked computer was
// read, 1 when the register could not be opened or read or the checked computer could not be
// read, 2 for a mistake in the arguments.
int AuditCommand(int argc, char** argv);
