/*
 * Helpers shared by Samba client calls: a nonblocking TCP connect bounded by a deadline and a
 * cancellation, a reduced environment, dotted-quad text, and a check on names before they reach a
 * command line.
 */
#include "sambaclient.h"

#include <arpa/inet.h>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

int ProbePort(const IPv4Address& address, int port, Deadline deadline, const Cancellation* cancel)
{
    // Nonblocking, so connect returns EINPROGRESS at once and PollUntil bounds the wait.
    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return errno;
    sockaddr_in target{};
    target.sin_family = AF_INET;
    target.sin_port = htons(static_cast<uint16_t>(port));
    std::memcpy(&target.sin_addr, address.data(), 4);
    int error = 0;
    if (connect(fd, reinterpret_cast<const sockaddr*>(&target), sizeof target) != 0) {
        error = errno;
        if (error == EINPROGRESS) {
            // By the branches below, PollUntil gives 0 at the deadline, -2 on cancellation and
            // another negative on error. Once the socket is writable, SO_ERROR holds the connect's
            // outcome: 0 or, say, ECONNREFUSED.
            const int ready = PollUntil(fd, POLLOUT, deadline, cancel);
            socklen_t size = sizeof error;
            if (ready == 0)
                error = ETIMEDOUT;
            else if (ready == -2)
                error = ECANCELED;
            else if (ready < 0 || getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &size) != 0)
                error = errno;
        }
    }
    // Nothing is sent; the connection is closed on every path that opened the socket.
    close(fd);
    return error;
}

std::vector<std::string> SambaEnvironment()
{
    std::vector<std::string> environment{"LC_ALL=C"};
    for (const char* name : {"PATH", "HOME", "TMPDIR"})
        if (const char* value = std::getenv(name))
            environment.push_back(std::string(name) + "=" + value);
    return environment;
}

std::string AddressText(const IPv4Address& address)
{
    return std::to_string(address[0]) + "." + std::to_string(address[1]) + "." + std::to_string(address[2]) + "." +
           std::to_string(address[3]);
}

bool IsComputerName(const std::string& name)
{
    // 253 is the longest host name DNS allows. A leading '-' could read as an option, and a
    // leading '.' could name a hidden or parent folder.
    if (name.empty() || name.size() > 253 || name.front() == '-' || name.front() == '.')
        return false;
    for (const char c : name)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-' && c != '_' && c != '.')
            return false;
    return true;
}
