#pragma once
// What tamberly-db says about its commands: the usage after a mistake, --help, --version, and the
// words its shell completion offers. Each command is one line of the table in commandhelp.cpp;
// the man page is made from --help, so none of them can say something else.

#include <string>
#include <vector>

struct CommandHelp {
    const char* name;      // "demo"
    const char* arguments; // "FILE [--assets N]": an upper-case word is a value to give, an
                           // option followed by one takes it; [ ], ( ) and | only group
    const char* summary;   // what it does, in a line or two ('\n' between them)
};

// Every command, in the order the usage lists them.
const std::vector<CommandHelp>& Commands();

// "Usage:" and each command with its arguments and summary.
std::string UsageText();

// The whole help of --help: usage, what the tool is, the commands, the options, the exit status
// and the environment settings (the man page's sections).
std::string HelpText();

// "tamberly-db (Tamberly) 1.0" and the line after it, for --version.
std::string VersionText();

// The words of one command's arguments, as the completion needs them.
struct ArgumentWords {
    std::vector<std::string> values;                // the values in order: "FILE", "CODE" ...
    std::vector<std::string> flags;                 // options that take no value: "--dry-run"
    std::vector<std::string> options, optionValues; // options that take one, and its value's word
};
ArgumentWords ReadArgumentWords(const std::string& arguments);
