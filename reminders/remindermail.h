#pragma once
// The reminder as one mail message (RFC 5322 with MIME): the list as plain text and the same list
// as an attached CSV file. Only checked addresses and the program's own words go into headers;
// everything read from the register travels in the encoded body, so nothing it holds can start a
// header.

#include <ctime>
#include <string>
#include <vector>

// A plain address (local@domain, in the characters RFC 5321 allows unquoted).
bool IsMailAddress(const std::string& text);

// The addresses of a setting, separated by commas, semicolons or blanks. False, with the reason
// in `error`, when one is no address or there are none.
bool ReadMailAddresses(const std::string& setting, const std::string& settingName, std::vector<std::string>& addresses,
                       std::string& error);

struct ReminderMail {
    std::string from; // empty: the mail transport sets the sender
    std::vector<std::string> to;
    std::string subject; // the program's own words, one line
    std::string text;
    std::string csv;
    std::string csvName;
    std::time_t date = 0;
};

std::string ReminderMailMessage(const ReminderMail& mail);
