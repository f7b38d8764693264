#pragma once
// tamberly-db audit: the audit run of "A&udit All" from a shell, for a nightly run from cron. It
// runs the same code as the window, prints one line for each computer (audited, or skipped and
// why) and a summary. Registry exports are read from TAMBERLY_REGISTRY_ROOT when it is set, else
// from the "registry" folder beside the register when there is one.

// argv as main gets it ("tamberly-db audit FILE"). Returns the exit status: 0 when the run went
// through (skipped computers are not failures), 1 when the register could not be opened or read,
// 2 for a mistake in the arguments.
int AuditCommand(int argc, char** argv);
