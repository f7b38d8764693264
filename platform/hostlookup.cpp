/*
 * Wraps getaddrinfo and getnameinfo for IPv4 only, copying the four address bytes in network order
 * between IPv4Address and sockaddr_in.
 */
#include "hostlookup.h"

#include <cstring>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>

bool LookUpHostAddress(const std::string& name, IPv4Address& address)
{
    if (name.empty())
        return false;
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM; // one answer an address rather than one a socket type
    addrinfo* found = nullptr;
    // Only the first answer is used; the list is freed after its address has been copied.
    if (getaddrinfo(name.c_str(), nullptr, &hints, &found) != 0 || !found)
        return false;
    const auto* ipv4 = reinterpret_cast<const sockaddr_in*>(found->ai_addr);
    std::memcpy(address.data(), &ipv4->sin_addr.s_addr, address.size());
    freeaddrinfo(found);
    return true;
}

bool LookUpHostName(const IPv4Address& address, std::string& name)
{
    sockaddr_in ipv4{};
    ipv4.sin_family = AF_INET;
    std::memcpy(&ipv4.sin_addr.s_addr, address.data(), address.size());
    char found[NI_MAXHOST];
    if (getnameinfo(reinterpret_cast<const sockaddr*>(&ipv4), sizeof ipv4, found, sizeof found, nullptr, 0,
                    NI_NAMEREQD) != 0)
        return false;
    name = found;
    return true;
}
