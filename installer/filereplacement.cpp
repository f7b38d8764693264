#include "filereplacement.h"

#include "descriptor.h"
#include "files.h"

#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <string_view>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace quorrel {

namespace {

constexpr std::string_view kCopyPrefix = ".quorrel-copy-";
constexpr size_t kCopyNameLength = kCopyPrefix.size() + 6; // mkostemp's six characters

bool IsCopyName(std::string_view name) { return name.size() == kCopyNameLength && name.starts_with(kCopyPrefix); }

bool Fail(std::string* error, const std::string& what)
{
    if (error)
        *error = what + ": " + std::strerror(errno);
    return false;
}

void CloseKeepingErrno(int& fd)
{
    if (fd < 0)
        return;
    const int saved = errno;
    close(fd);
    errno = saved;
    fd = -1;
}

// Replaces the whole contents of `to` with those of `from`, both read and written from the start.
bool CopyWhole(int from, int to)
{
    if (lseek(from, 0, SEEK_SET) != 0 || lseek(to, 0, SEEK_SET) != 0 || !CopyContents(from, to))
        return false;
    const off_t size = lseek(to, 0, SEEK_CUR);
    return size >= 0 && ftruncate(to, size) == 0 && fsync(to) == 0;
}

// A new file in `folder` for a staged copy, open and locked; -1 (errno set) when the folder takes
// none. The lock is taken after the file is made, so another installer's clean-up may remove the
// file in between: then a fresh one is made.
int CreateLockedCopyFile(const std::string& folder, std::string& name)
{
    for (int attempt = 0; attempt < 8; ++attempt) {
        std::string path = folder + "/" + std::string(kCopyPrefix) + "XXXXXX";
        FileDescriptor file(mkostemp(path.data(), O_CLOEXEC));
        if (file.get() < 0)
            return -1;
        struct stat info {};
        if (flock(file.get(), LOCK_EX | LOCK_NB) == 0 && fstat(file.get(), &info) == 0 && info.st_nlink > 0) {
            name = path;
            return file.release();
        }
    }
    errno = EAGAIN;
    return -1;
}

bool IsPlainFile(const std::string& path)
{
    struct stat info {};
    return lstat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

} // namespace

CFileReplacement::~CFileReplacement() { Abandon(); }

void CFileReplacement::Abandon()
{
    if (staged_ >= 0) // removed before it is closed, so that no clean-up takes it for abandoned
        unlink(temporary_.c_str());
    CloseKeepingErrno(staged_);
    CloseKeepingErrno(source_);
    CloseKeepingErrno(targetFile_);
    temporary_.clear();
    inPlace_ = false;
}

bool CFileReplacement::Prepare(const std::string& source, const std::string& target, std::string* error)
{
    Abandon();
    target_ = target;
    FileDescriptor from(open(source.c_str(), O_RDONLY | O_CLOEXEC));
    if (from.get() < 0)
        return Fail(error, "cannot open " + source);
    struct stat sourceInfo {};
    if (fstat(from.get(), &sourceInfo) != 0 || !S_ISREG(sourceInfo.st_mode)) {
        errno = EISDIR;
        return Fail(error, source + " is not a file");
    }
    staged_ = CreateLockedCopyFile(FolderOf(target), temporary_);
    if (staged_ < 0) {
        const int refused = errno;
        if ((refused != EACCES && refused != EPERM) || !IsPlainFile(target)) {
            errno = refused;
            return Fail(error, "cannot write in the folder of " + target);
        }
        if (!PrepareInPlace(target, error))
            return false;
        source_ = from.release();
        return true;
    }
    if (!CopyContents(from.get(), staged_) || !TakeOldFilesPlace(staged_, target, sourceInfo.st_mode) ||
        fsync(staged_) != 0) {
        Fail(error, "cannot write " + target);
        Abandon();
        return false;
    }
    return true;
}

bool CFileReplacement::PrepareInPlace(const std::string& target, std::string* error)
{
    SetFileAttributesNormal(target); // as its owner, the user may make it writable
    targetFile_ = open(target.c_str(), O_RDWR | O_NOFOLLOW | O_CLOEXEC);
    if (targetFile_ < 0)
        return Fail(error, "cannot write in the folder of " + target + ", nor into the file itself");
    inPlace_ = true;
    return true;
}

bool CFileReplacement::Complete(std::string* error)
{
    if (inPlace_) {
        const bool written = WriteInPlace(error);
        Abandon();
        return written;
    }
    if (staged_ < 0) {
        errno = ENOENT;
        return Fail(error, "nothing to put in place of " + target_);
    }
    if (rename(temporary_.c_str(), target_.c_str()) != 0)
        return Fail(error, "cannot replace " + target_);
    temporary_.clear();
    CloseKeepingErrno(staged_);
    return true;
}

// The old contents go aside into an anonymous file first; when the new ones cannot be written
// whole, the old ones are written back.
bool CFileReplacement::WriteInPlace(std::string* error)
{
    FileDescriptor old(memfd_create("quorrel-old-contents", MFD_CLOEXEC));
    if (old.get() < 0 || !CopyWhole(targetFile_, old.get()))
        return Fail(error, "cannot keep the old contents of " + target_);
    if (CopyWhole(source_, targetFile_))
        return true;
    const int saved = errno;
    CopyWhole(old.get(), targetFile_);
    errno = saved;
    return Fail(error, "cannot write " + target_ + " (its old contents are kept)");
}

bool ReplaceFile(const std::string& source, const std::string& target, std::string* error)
{
    CFileReplacement replacement;
    return replacement.Prepare(source, target, error) && replacement.Complete(error);
}

int RemoveAbandonedCopies(const std::string& folder)
{
    DIR* listing = opendir(folder.c_str());
    if (!listing)
        return 0;
    int removed = 0;
    while (const dirent* entry = readdir(listing)) {
        if (!IsCopyName(entry->d_name))
            continue;
        // A copy that a running installer writes is locked by it: only an unlocked one is
        // abandoned, and only the very file that was found locked is removed.
        FileDescriptor copy(openat(dirfd(listing), entry->d_name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
        struct stat opened {
        }, named{};
        if (copy.get() >= 0 && fstat(copy.get(), &opened) == 0 && S_ISREG(opened.st_mode) &&
            flock(copy.get(), LOCK_EX | LOCK_NB) == 0 &&
            fstatat(dirfd(listing), entry->d_name, &named, AT_SYMLINK_NOFOLLOW) == 0 && named.st_dev == opened.st_dev &&
            named.st_ino == opened.st_ino && unlinkat(dirfd(listing), entry->d_name, 0) == 0)
            ++removed;
    }
    closedir(listing);
    return removed;
}

} // namespace quorrel
