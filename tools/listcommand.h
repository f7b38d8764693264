#pragma once
// tamberly-db list: one of the main window's lists written as CSV or printed to PDF, with the
// rows and texts the list window shows.

// argv as main gets it ("tamberly-db list FILE CODE ..."). Returns the exit status: 0 written,
// 1 when the register or the output could not be used, 2 for a mistake in the arguments.
int ListCommand(int argc, char** argv);
