#pragma once
// tamberly-db labels: asset labels with QR codes of their tags printed to PDF, for the assets the
// equipment list shows (all, or those of a search), on a label sheet chosen by name.

// argv as main gets it ("tamberly-db labels FILE ..."). Returns the exit status: 0 printed, 1 when
// the register or the output could not be used, 2 for a mistake in the arguments.
int LabelsCommand(int argc, char** argv);
