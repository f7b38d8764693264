#include "files.h"

#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

// Closes a descriptor when it goes out of scope.
class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    ~FileDescriptor()
    {
        if (fd_ >= 0)
            close(fd_);
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int get() const { return fd_; }
    int release() { return std::exchange(fd_, -1); }

private:
    int fd_;
};

bool Fail(std::string* error, const std::string& what)
{
    // The system's "No space left on device" is said as every other full disk is.
    if (error)
        *error = what + ": " + (errno == ENOSPC || errno == EDQUOT ? "the disk is full" : std::strerror(errno));
    return false;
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

constexpr std::string_view kCopyPrefix = ".quorrel-copy-";
constexpr size_t kCopyNameLength = kCopyPrefix.size() + 6; // mkstemp's six characters

bool IsCopyName(std::string_view name) { return name.size() == kCopyNameLength && name.starts_with(kCopyPrefix); }

// Gives the staged file the old target's owner, group and permission bits, or the source's
// permission bits when the target is no plain file. The owner is given first: a change of owner
// clears the set-user and set-group bits.
bool TakeOldFilesPlace(int fd, const std::string& target, mode_t sourceMode)
{
    struct stat old {};
    if (lstat(target.c_str(), &old) != 0 || !S_ISREG(old.st_mode))
        return fchmod(fd, sourceMode & 07777) == 0;
    if (fchown(fd, old.st_uid, old.st_gid) != 0)
        (void)!fchown(fd, static_cast<uid_t>(-1), old.st_gid); // not root: at least the group, when ours
    return fchmod(fd, old.st_mode & 07777) == 0;
}

// Reads the descriptor to its end, handing each piece to `take` (which returns false to stop).
template <typename Take> bool ReadPieces(int from, Take&& take)
{
    std::vector<char> buffer(1 << 16);
    for (;;) {
        const ssize_t count = read(from, buffer.data(), buffer.size());
        if (count < 0 && errno == EINTR)
            continue;
        if (count <= 0)
            return count == 0;
        if (!take(buffer.data(), static_cast<size_t>(count)))
            return false;
    }
}

bool CopyContents(int from, int to)
{
    return ReadPieces(from, [to](const char* data, size_t size) { return WriteAll(to, data, size); });
}

} // namespace

std::string FolderOf(const std::string& path)
{
    const auto slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

StagedCopy::~StagedCopy()
{
    if (!temporary_.empty())
        unlink(temporary_.c_str());
}

bool StagedCopy::Stage(const std::string& source, const std::string& target, std::string* error)
{
    if (!temporary_.empty()) { // a copy staged before and not committed
        unlink(temporary_.c_str());
        temporary_.clear();
    }
    FileDescriptor from(open(source.c_str(), O_RDONLY | O_CLOEXEC));
    if (from.get() < 0)
        return Fail(error, "cannot open " + source);
    struct stat sourceInfo {};
    if (fstat(from.get(), &sourceInfo) != 0 || !S_ISREG(sourceInfo.st_mode)) {
        errno = EISDIR;
        return Fail(error, source + " is not a file");
    }
    std::string temporary = FolderOf(target) + "/" + std::string(kCopyPrefix) + "XXXXXX";
    FileDescriptor to(mkstemp(temporary.data()));
    if (to.get() < 0)
        return Fail(error, "cannot write in the folder of " + target);
    if (!CopyContents(from.get(), to.get()) || !TakeOldFilesPlace(to.get(), target, sourceInfo.st_mode) ||
        fsync(to.get()) != 0 || close(to.release()) != 0) {
        const int saved = errno;
        unlink(temporary.c_str());
        errno = saved;
        return Fail(error, "cannot write " + target);
    }
    temporary_ = temporary;
    target_ = target;
    return true;
}

bool StagedCopy::Commit(std::string* error)
{
    if (temporary_.empty()) {
        errno = ENOENT;
        return Fail(error, "nothing to put in place of " + target_);
    }
    if (rename(temporary_.c_str(), target_.c_str()) != 0)
        return Fail(error, "cannot replace " + target_);
    temporary_.clear();
    return true;
}

bool CopyFileReplacing(const std::string& source, const std::string& target, std::string* error)
{
    StagedCopy copy;
    return copy.Stage(source, target, error) && copy.Commit(error);
}

ReplacingFile::~ReplacingFile() { Discard(); }

void ReplacingFile::Discard()
{
    const int saved = errno;
    if (fd_ >= 0)
        close(std::exchange(fd_, -1));
    if (!temporary_.empty())
        unlink(std::exchange(temporary_, {}).c_str());
    errno = saved;
}

bool ReplacingFile::Open(std::string* error)
{
    Discard();
    std::string temporary = FolderOf(path_) + "/" + std::string(kCopyPrefix) + "XXXXXX";
    fd_ = mkstemp(temporary.data());
    if (fd_ < 0)
        return Fail(error, "cannot write in the folder of " + path_);
    fcntl(fd_, F_SETFD, FD_CLOEXEC);
    temporary_ = std::move(temporary);
    return true;
}

bool ReplacingFile::Write(std::string_view text, std::string* error)
{
    if (fd_ < 0 || !WriteAll(fd_, text.data(), text.size())) {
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
    if (fd_ < 0 || fsync(fd_) != 0 || close(std::exchange(fd_, -1)) != 0 ||
        rename(temporary_.c_str(), path_.c_str()) != 0) {
        if (temporary_.empty())
            errno = EBADF;
        Discard();
        return Fail(error, "cannot write " + path_);
    }
    temporary_.clear();
    return true;
}

bool WriteFileReplacing(const std::string& path, const std::string& contents, unsigned mode, std::string* error)
{
    ReplacingFile file(path);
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
    contents.clear();
    const bool read = ReadPieces(from.get(), [&](const char* data, size_t size) {
        contents.append(data, size);
        return true;
    });
    return read || Fail(error, "cannot read " + path);
}

int RemoveStaleCopies(const std::string& folder)
{
    DIR* listing = opendir(folder.c_str());
    if (!listing)
        return 0;
    int removed = 0;
    while (const dirent* entry = readdir(listing)) {
        struct stat info {};
        if (IsCopyName(entry->d_name) && fstatat(dirfd(listing), entry->d_name, &info, AT_SYMLINK_NOFOLLOW) == 0 &&
            S_ISREG(info.st_mode) && unlinkat(dirfd(listing), entry->d_name, 0) == 0)
            ++removed;
    }
    closedir(listing);
    return removed;
}

bool SetFileAttributesNormal(const std::string& path)
{
    struct stat info {};
    if (fstatat(AT_FDCWD, path.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(info.st_mode))
        return false;
    // Fails rather than follows, should a link take the file's place in the meantime.
    return fchmodat(AT_FDCWD, path.c_str(), (info.st_mode & 07777) | S_IWUSR, AT_SYMLINK_NOFOLLOW) == 0;
}

bool CanOpenForReading(const std::string& path)
{
    FileDescriptor fd(open(path.c_str(), O_RDONLY | O_CLOEXEC));
    struct stat info {};
    return fd.get() >= 0 && fstat(fd.get(), &info) == 0 && S_ISREG(info.st_mode);
}
