/*
 * Writes files through ReplacingFile. Open makes a temporary beside the target with mkstemp, Write
 * appends to it, and Commit or CommitKeepingMode set the permissions and then Finish flushes,
 * closes and renames it over the target. Any failure calls Discard, which closes and removes the
 * temporary. The calls go in the order Open, any number of Writes, then one commit, and the
 * destructor discards whatever was not committed. Fail turns errno into the error text for every
 * step.
 */
#include "files.h"

#include "descriptor.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace {

// Returns false so that callers can return its result directly; it reads errno, so nothing may
// change errno between the failure and this call.
bool Fail(std::string* error, const std::string& what)
{
    // The system's "No space left on device" is said as every other full disk is.
    if (error)
        *error = what + ": " + (errno == ENOSPC || errno == EDQUOT ? "the disk is full" : std::strerror(errno));
    return false;
}

// mkstemp replaces the six X's that follow this prefix.
constexpr std::string_view kCopyPrefix = ".quorrel-copy-";

} // namespace

std::string FolderOf(const std::string& path)
{
    const auto slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return ".";
    // For example, "a/b/c" gives "a/b", "/a" gives "/" and "b" gives ".".
    return slash == 0 ? "/" : path.substr(0, slash);
}

ReplacingFile::~ReplacingFile() { Discard(); }

void ReplacingFile::Discard()
{
    // errno is saved around close and unlink so that Fail still reports the failure that caused
    // the discard.
    const int saved = errno;
    if (fd_ >= 0)
        close(std::exchange(fd_, -1));
    if (!temporary_.empty())
        unlink(std::exchange(temporary_, {}).c_str());
    errno = saved;
}

bool ReplacingFile::Open(std::string* error)
{
    // Opening again throws away an earlier temporary and its contents.
    Discard();
    std::string temporary = FolderOf(path_) + "/" + std::string(kCopyPrefix) + "XXXXXX";
    fd_ = mkstemp(temporary.data());
    if (fd_ < 0)
        return Fail(error, "cannot write in the folder of " + path_);
    // Close-on-exec, so a program started meanwhile does not inherit the temporary.
    fcntl(fd_, F_SETFD, FD_CLOEXEC);
    temporary_ = std::move(temporary);
    return true;
}

bool ReplacingFile::Write(std::string_view text, std::string* error)
{
    if (fd_ < 0 || !WriteAll(fd_, text.data(), text.size())) {
        // A write without an open file has no errno of its own, so EBADF gives Fail a reason.
        if (fd_ < 0)
            errno = EBADF;
        Discard();
        return Fail(error, "cannot write " + path_);
    }
    return true;
}

bool ReplacingFile::Commit(unsigned mode, std::string* error)
{
    return fd_ >= 0 && fchmod(fd_, mode & 07777) == 0 ? Finish(error)
                                                      : (Discard(), Fail(error, "cannot write " + path_));
}

bool ReplacingFile::CommitKeepingMode(unsigned modeWhenNew, std::string* error)
{
    return fd_ >= 0 && TakeOldFilesPlace(fd_, path_, modeWhenNew) ? Finish(error)
                                                                  : (Discard(), Fail(error, "cannot write " + path_));
}

bool ReplacingFile::Finish(std::string* error)
{
    // fsync comes before rename, so the name points at the new contents only once they are on the
    // disk. After a failed close or rename, the temporary still exists and Discard removes it.
    if (fd_ < 0 || fsync(fd_) != 0 || close(std::exchange(fd_, -1)) != 0 ||
        rename(temporary_.c_str(), path_.c_str()) != 0) {
        // An empty temporary name means Open never succeeded, so errno carries no reason of its
        // own.
        if (temporary_.empty())
            errno = EBADF;
        Discard();
        return Fail(error, "cannot write " + path_);
    }
    // Cleared so that the destructor's Discard does not remove the file that now has the target's
    // name.
    temporary_.clear();
    return true;
}

bool WriteFileReplacing(const std::string& path, const std::string& contents, unsigned mode, std::string* error)
{
    ReplacingFile file(path);
    // Each step runs only when the one before it succeeded; the destructor cleans up after any
    // failure.
    return file.Open(error) && file.Write(contents, error) && file.Commit(mode, error);
}

bool WriteFileKeepingMode(const std::string& path, const std::string& contents, unsigned modeWhenNew,
                          std::string* error)
{
    ReplacingFile file(path);
    return file.Open(error) && file.Write(contents, error) && file.CommitKeepingMode(modeWhenNew, error);
}

bool ReadWholeFile(const std::string& path, std::string& contents, std::string* error)
{
    FileDescriptor from(open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (from.get() < 0)
        return Fail(error, "cannot open " + path);
    // Cleared only once the file is open; after a failed read, `contents` holds whatever was read
    // before the failure.
    contents.clear();
    const bool read = ReadPieces(from.get(), [&](const char* data, size_t size) {
        contents.append(data, size);
        return true;
    });
    return read || Fail(error, "cannot read " + path);
}

bool SetFileAttributesNormal(const std::string& path)
{
    struct stat info {};
    // Because the link is not followed, a symbolic link is not a plain file here and gives false.
    if (fstatat(AT_FDCWD, path.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(info.st_mode))
        return false;
    // Fails rather than follows, should a link take the file's place in the meantime.
    return fchmodat(AT_FDCWD, path.c_str(), (info.st_mode & 07777) | S_IWUSR, AT_SYMLINK_NOFOLLOW) == 0;
}

bool CanOpenForReading(const std::string& path)
{
    FileDescriptor fd(open(path.c_str(), O_RDONLY | O_CLOEXEC));
    struct stat info {};
    // fstat checks the file that was actually opened; a folder may open for reading but fails
    // S_ISREG.
    return fd.get() >= 0 && fstat(fd.get(), &info) == 0 && S_ISREG(info.st_mode);
}
