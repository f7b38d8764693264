#pragma once
// Shows the data layer's failure messages to the user: a message box captioned with the
// program's title and one OK button. Its notices (a register upgraded) go to a box of their own
// in the same way.

#include "failure.h"

#include <QString>
#include <string>

void ShowFailuresInMessageBoxes();

// For the common causes of a failure (a register that is read-only, locked by another program, on
// a full disk, damaged, or missing), what happened and what to do, in plain words; "" for any
// other failure, which is shown as the database words it. The sink below shows the plain words
// and puts the technical text in the trace.
QString PlainFailureText(const std::string& technical);
// The sink that does it, for installing with a guard.
FailureSink MessageBoxFailureSink();
