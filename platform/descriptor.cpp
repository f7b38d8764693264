#include "descriptor.h"

#include <cerrno>
#include <unistd.h>

FileDescriptor::~FileDescriptor()
{
    if (fd_ < 0)
        return;
    const int saved = errno;
    close(fd_);
    errno = saved;
}

bool WriteAll(int fd, const char* data, size_t size)
{
    while (size > 0) {
        const ssize_t written = write(fd, data, size);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        data += written;
        size -= static_cast<size_t>(written);
    }
    return true;
}

long ReadPiece(int from, char* buffer, size_t size)
{
    for (;;) {
        const ssize_t count = read(from, buffer, size);
        if (count >= 0 || errno != EINTR)
            return count;
    }
}

bool CopyContents(int from, int to)
{
    return ReadPieces(from, [to](const char* data, size_t size) { return WriteAll(to, data, size); });
}
