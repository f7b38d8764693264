#pragma once
// Shows the data layer's failure messages to the user: a message box captioned with the
// program's title and one OK button. Its notices (a register upgraded) go to a box of their own
// in the same way.

#include "failure.h"

void ShowFailuresInMessageBoxes();
// The sink that does it, for installing with a guard.
FailureSink MessageBoxFailureSink();
