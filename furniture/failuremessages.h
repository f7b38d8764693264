#pragma once
// Shows the data layer's failure messages to the user: a message box captioned with the
// program's title and one OK button.

void ShowFailuresInMessageBoxes();
