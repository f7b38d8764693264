/*
 * Descriptor helpers over POSIX calls. WriteAll and ReadPiece retry on EINTR, CopyContents joins
 * the ReadPieces template to WriteAll, and TakeOldFilesPlace copies a replaced file's owner, group
 * and mode onto its successor.
 */
#include "descriptor.h"

#include <sys/stat.h>

#include <cerrno>
#include <unistd.h>

FileDescriptor::~FileDescriptor()
{
    if (fd_ < 0)
        return;
    // close may set errno; restoring it keeps the reason of whatever failure led to this clean-up.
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

bool TakeOldFilesPlace(int fd, const std::string& target, unsigned modeWhenNew)
{
    struct stat old {};
    // lstat does not follow a link, so a link, a missing target or any non-plain file gets
    // `modeWhenNew`.
    if (lstat(target.c_str(), &old) != 0 || !S_ISREG(old.st_mode))
        return fchmod(fd, modeWhenNew & 07777) == 0;
    if (fchown(fd, old.st_uid, old.st_gid) != 0)
        (void)!fchown(fd, static_cast<uid_t>(-1), old.st_gid); // not root: at least the group, when ours
    return fchmod(fd, old.st_mode & 07777) == 0;
}
