/*
 * A table of named lines, each checked against SplitCommandLine's split under Windows quoting and
 * backslash rules; the name tags any mismatch.
 */
#include "commandline.h"

#include <gtest/gtest.h>

namespace {

struct SplitCase {
    const char* name;
    const char* line;
    std::vector<std::string> arguments;
};

TEST(SplitCommandLine, FollowsTheWindowsRules)
{
    // Read past C++ escaping, "p a\\\"b" is p a\"b: one backslash (odd) escapes the quote, giving
    // a"b. Inside quotes, two backslashes before a quote become one and the quote closes.
    const SplitCase cases[] = {
        {"blank line", "  \t ", {}},
        {"program alone", "DCOM98.exe", {"DCOM98.exe"}},
        {"trailing space", "DCOM98.exe /Q ", {"DCOM98.exe", "/Q"}},
        {"quoted part inside an argument",
         "MDAC_TYP.EXE /Q /C:\"dasetup /N \"",
         {"MDAC_TYP.EXE", "/Q", "/C:dasetup /N "}},
        {"quoted program name with a space", "\"my setup.exe\" a", {"my setup.exe", "a"}},
        {"program name takes no escapes", "C:\\dir\\x.exe \"a\\\\\"", {"C:\\dir\\x.exe", "a\\"}},
        {"tabs separate", "p\ta\t\tb", {"p", "a", "b"}},
        {"empty quoted argument", "p \"\" b", {"p", "", "b"}},
        {"backslashes before a letter stay", "p a\\\\b", {"p", "a\\\\b"}},
        {"odd backslashes escape the quote", "p a\\\"b", {"p", "a\"b"}},
        {"even backslashes before a quote halve", "p \"a\\\\\\\\\" b", {"p", "a\\\\", "b"}},
        {"doubled quote inside quotes", "p \"say \"\"hi\"\"\"", {"p", "say \"hi\""}},
        {"unclosed quote runs to the end", "p \"a b", {"p", "a b"}},
    };
    // EXPECT keeps going after a mismatch, so every failing case is reported in one run.
    for (const auto& c : cases)
        EXPECT_EQ(SplitCommandLine(c.line), c.arguments) << c.name;
}

} // namespace
