#pragma once
// Hands a finished mail message to the system's sendmail interface, which every mail transport
// provides. The command comes from TAMBERLY_SENDMAIL (default "/usr/sbin/sendmail -t -i"), split at
// blanks into the program and its arguments; it runs without a shell and reads the message, whose
// headers name the recipients, on its standard input.

#include <string>
#include <vector>

extern const char kDefaultSendmailCommand[];

// The command, split into words; empty when the setting holds only blanks.
std::vector<std::string> SendmailCommand();

// False, with the transport's own words in `error`, when the program cannot be started or ends
// with a failure.
bool SendMailMessage(const std::vector<std::string>& command, const std::string& message, std::string& error);
