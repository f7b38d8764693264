#pragma once
// tamberly-db audit-report: the printed software audit (each computer's programs with their
// approval, then the licence summary) written to PDF, as "&Print Audit" prints it.

// argv as main gets it ("tamberly-db audit-report FILE --pdf OUT"). Returns the exit status: 0
// printed, 1 when the register or the output could not be used, 2 for a mistake in the arguments.
int AuditReportCommand(int argc, char** argv);
