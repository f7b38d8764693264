/*
 * Looks up Windows error numbers in a fixed table of message texts; a number not in the table
 * gives a formatted text that names it in hexadecimal.
 */
#include "systemmessages.h"

#include <cstdio>
#include <map>

namespace {

const std::map<long, const char*>& Messages()
{
    // A function-local static, built once on first use; C++ makes its initialization thread-safe.
    static const std::map<long, const char*> messages = {
        {0, "The operation completed successfully."},
        {2, "The system cannot find the file specified."},
        {5, "Access is denied."},
        {6, "The handle is invalid."},
        {8, "Not enough storage is available to process this command."},
        {53, "The network path was not found."},
        {87, "The parameter is incorrect."},
        {124, "The system call level is not correct."},
        {161, "The specified path is invalid."},
        {234, "More data is available."},
        {259, "No more data is available."},
        {1722, "The RPC server is unavailable."},
        {6118, "The list of servers for this workgroup is not currently available"},
    };
    return messages;
}

} // namespace

std::string FormatSystemMessage(long code)
{
    const auto found = Messages().find(code);
    if (found != Messages().end())
        return std::string(found->second) + "\n";
    char text[128];
    std::snprintf(text, sizeof text,
                  "The system cannot find message text for message number 0x%lX in the message file for System.\n",
                  static_cast<unsigned long>(code) & 0xFFFFFFFFul);
    return text;
}
