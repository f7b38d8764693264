/*
 * Splits a Windows command line in one pass: Splitter walks a position through the line, reads the
 * program name by its own rules and then blank-separated arguments, each handling quotes and runs
 * of backslashes. Splitter holds a reference to the line, so it must not outlive the string it was
 * given.
 */
#include "commandline.h"

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

class Splitter {
public:
    explicit Splitter(const std::string& line) : line_(line) {}

    std::vector<std::string> Split()
    {
        std::vector<std::string> arguments;
        SkipBlanks();
        if (AtEnd())
            return arguments;
        arguments.push_back(ProgramName());
        for (SkipBlanks(); !AtEnd(); SkipBlanks())
            arguments.push_back(Argument());
        return arguments;
    }

private:
    bool AtEnd() const { return pos_ >= line_.size(); }
    // Past the end this gives '\0', so a look-ahead such as Peek(1) never reads outside the line.
    char Peek(size_t ahead = 0) const { return pos_ + ahead < line_.size() ? line_[pos_ + ahead] : '\0'; }
    void SkipBlanks()
    {
        while (!AtEnd() && IsBlank(line_[pos_]))
            ++pos_;
    }

    std::string ProgramName()
    {
        std::string name;
        const bool quoted = Peek() == '"';
        if (quoted)
            ++pos_;
        // A quoted name ends at the next quote; an unclosed quote takes the rest of the line.
        while (!AtEnd() && (quoted ? Peek() != '"' : !IsBlank(Peek())))
            name += line_[pos_++];
        if (quoted && !AtEnd())
            ++pos_;
        return name;
    }

    std::string Argument()
    {
        std::string argument;
        bool quoted = false;
        // Blanks end an argument only outside quotes, e.g. a"b c"d gives the single argument "ab
        // cd".
        while (!AtEnd() && (quoted || !IsBlank(Peek()))) {
            if (Peek() == '\\')
                Backslashes(argument);
            else if (Peek() == '"' && quoted && Peek(1) == '"') {
                argument += '"';
                pos_ += 2;
            } else if (Peek() == '"') {
                quoted = !quoted;
                ++pos_;
            } else
                argument += line_[pos_++];
        }
        return argument;
    }

    void Backslashes(std::string& argument)
    {
        size_t count = 0;
        // The whole run is counted first. For example, three backslashes before a quote give one
        // backslash and a literal quote, while four give two backslashes and leave the quote for
        // Argument to toggle grouping.
        for (; Peek() == '\\'; ++pos_)
            ++count;
        if (Peek() != '"') {
            argument.append(count, '\\');
            return;
        }
        argument.append(count / 2, '\\');
        if (count % 2 == 1) {
            argument += '"';
            ++pos_;
        }
    }

    const std::string& line_;
    size_t pos_ = 0;
};

} // namespace

std::vector<std::string> SplitCommandLine(const std::string& commandLine) { return Splitter(commandLine).Split(); }
