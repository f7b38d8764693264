#pragma once
// The system's message texts for Windows error numbers (the stand-in for FormatMessage with
// the system's message table), for the numbers the platform stand-ins return.

#include <string>

// The message for `code`, ending with a line break as Windows gives it. A number the table does
// not hold gives Windows' own text for a missing message, naming the number in hexadecimal.
std::string FormatSystemMessage(long code);
