/*
 * Hands a finished message to the mail transport. SendmailCommand reads the command from the
 * environment. SendMailMessage finds the program and holds the message in an in-memory file that
 * becomes the program's input. It then reads all the program writes until it ends, waits for its
 * exit status and turns a failure into an error text.
 */
#include "sendmail.h"

#include "programs.h"

#include <cstdlib>
#include <sstream>
#include <sys/mman.h>
#include <unistd.h>

const char kDefaultSendmailCommand[] = "/usr/sbin/sendmail -t -i";

namespace {

// The message in an anonymous file, read from its start: the transport reads it at its own pace
// and a large one cannot stall either side of a pipe.
int MessageFile(const std::string& message)
{
    // MFD_CLOEXEC keeps this descriptor out of programs started later; the loop below repeats
    // short writes until the whole message is in.
    const int fd = memfd_create("tamberly-mail", MFD_CLOEXEC);
    if (fd < 0)
        return -1;
    size_t written = 0;
    while (written < message.size()) {
        const ssize_t n = write(fd, message.data() + written, message.size() - written);
        if (n <= 0) {
            close(fd);
            return -1;
        }
        written += static_cast<size_t>(n);
    }
    // The writes left the offset at the end; rewinding makes the reader start at the message's
    // first byte.
    lseek(fd, 0, SEEK_SET);
    return fd;
}

std::string ReadAll(int fd)
{
    std::string out;
    char buffer[4096];
    ssize_t n;
    while ((n = read(fd, buffer, sizeof buffer)) > 0)
        out.append(buffer, static_cast<size_t>(n));
    return out;
}

std::string Trimmed(std::string text)
{
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' '))
        text.pop_back();
    return text;
}

} // namespace

std::vector<std::string> SendmailCommand()
{
    const char* setting = std::getenv("TAMBERLY_SENDMAIL");
    // An unset or empty variable falls back to the default. Operator >> splits at any whitespace,
    // so no word can hold a blank or quotes.
    std::istringstream words(setting && *setting ? setting : kDefaultSendmailCommand);
    std::vector<std::string> command;
    std::string word;
    while (words >> word)
        command.push_back(word);
    return command;
}

bool SendMailMessage(const std::vector<std::string>& command, const std::string& message, std::string& error)
{
    if (command.empty()) {
        error = "No mail transport is set (TAMBERLY_SENDMAIL holds only blanks).";
        return false;
    }
    const std::string program = FindProgram(command[0], {});
    if (program.empty()) {
        error = "The mail transport " + command[0] + " is not installed (set TAMBERLY_SENDMAIL to another).";
        return false;
    }
    const int input = MessageFile(message);
    if (input < 0) {
        error = "Cannot hold the message for the mail transport.";
        return false;
    }
    int output = -1;
    const int id = StartProgramPiped(program, command, &output, input);
    // Closed whether or not the program started.
    close(input);
    if (id < 0) {
        error = "Cannot start the mail transport " + program + ".";
        return false;
    }
    // Everything the program writes is read before waiting for it, so a program that writes much
    // cannot block on a full pipe.
    const std::string said = Trimmed(ReadAll(output));
    close(output);
    const int status = WaitForProgram(id);
    // Only exit status 0 counts as success.
    if (status == 0)
        return true;
    error = "The mail transport " + program + " failed (exit status " + std::to_string(status) + ")" +
            (said.empty() ? "." : ": " + said);
    return false;
}
