#pragma once
// tamberly-db due: the tests overdue and falling due, as text, CSV, a calendar or a mail, for cron.

// argv as main gets it ("tamberly-db due FILE ..."). Returns the exit status: 0 written (also when
// nothing is due), 1 when the register, the output or the mail transport could not be used, 2 for
// a mistake in the arguments.
int DueCommand(int argc, char** argv);
