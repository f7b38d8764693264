/*
 * Runs helper programs through pipes and finds a free loopback port, with plain POSIX calls.
 */
#include "childprogram.h"

#include "programs.h"

#include <arpa/inet.h>
#include <cerrno>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

std::string ReadAllAndClose(int fd)
{
    std::string text;
    char buffer[4096];
    // Stops at end of file or at an error other than EINTR; an interrupted read is retried and
    // adds nothing.
    for (ssize_t got; (got = read(fd, buffer, sizeof buffer)) > 0 || (got < 0 && errno == EINTR);)
        if (got > 0)
            text.append(buffer, static_cast<size_t>(got));
    close(fd);
    return text;
}

std::string RunToEnd(const std::vector<std::string>& arguments, const std::string& input)
{
    int in[2];
    if (pipe2(in, O_CLOEXEC) != 0)
        return "no pipe";
    int output = -1;
    const pid_t id = StartProgramPiped(arguments.front(), arguments, &output, in[0]);
    // Our copy of the read end is closed at once, so closing the write end below leaves the
    // program at end of input.
    close(in[0]);
    if (id < 0) {
        close(in[1]);
        return "cannot start " + arguments.front();
    }
    // A failed write is not reported; the exit status and output decide the result.
    if (!input.empty() && write(in[1], input.data(), input.size()) < 0)
        (void)0; // the program's own words say why
    close(in[1]);
    // Output is read to its end before waiting, so a program that fills the pipe is not left
    // blocked.
    const std::string text = ReadAllAndClose(output);
    int status = 0;
    while (waitpid(id, &status, 0) < 0 && errno == EINTR) {
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? "" : (text.empty() ? "failed" : text);
}

int FreeLoopbackPort()
{
    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    int port = 0;
    // Port 0 from the zeroed address lets the kernel choose; the socket is closed, so another
    // process may take the port before the caller does.
    if (fd >= 0 && bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
        getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size) == 0)
        port = ntohs(address.sin_port);
    if (fd >= 0)
        close(fd);
    return port;
}
