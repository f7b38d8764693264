/*
 * Mounts a tmpfs of the given size on its own temporary folder, but only when run as root, and
 * unmounts it when destroyed. A test then calls LeaveFree, which grows or shrinks one filler file
 * until the requested free space is left. Names lists everything else the folder holds.
 */
#include "smalldisk.h"

#include <QDir>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace {

constexpr const char* kFiller = "filler";

} // namespace

SmallDisk::SmallDisk(int sizeKiB)
{
    if (geteuid() != 0) {
        whyNot_ = "mounting a small tmpfs needs root; run the tests labelled root as root (CI does)";
        return;
    }
    const std::string options = "size=" + std::to_string(sizeKiB) + "k,mode=0700";
    if (mount("tmpfs", path().c_str(), "tmpfs", MS_NOSUID | MS_NODEV, options.c_str()) != 0)
        whyNot_ = std::string("cannot mount a tmpfs here: ") + std::strerror(errno);
}

SmallDisk::~SmallDisk()
{
    // Only a disk that was mounted is unmounted. MNT_DETACH lets it go even while a file on it is
    // still open.
    if (whyNot_.empty())
        umount2(path().c_str(), MNT_DETACH);
}

bool SmallDisk::LeaveFree(int kib)
{
    const std::string filler = path() + "/" + kFiller;
    struct statvfs disk {};
    struct stat file {};
    if (statvfs(path().c_str(), &disk) != 0)
        return false;
    const off_t held = stat(filler.c_str(), &file) == 0 ? file.st_size : 0;
    // The target is the filler's current size plus the free space, minus the space to leave. For
    // example, with 100 KiB held and 60 KiB free, LeaveFree(8) aims at 152 KiB.
    const off_t target = held + static_cast<off_t>(disk.f_bavail * disk.f_frsize) - off_t{kib} * 1024;
    if (target < 0)
        return false;
    // tmpfs gives a file its pages when they are written, not when it is made longer.
    const int fd = open(filler.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
    // To shrink, the file is truncated straight to the target. To grow, it is truncated to its
    // current size and then written with zeros from there, page by page.
    bool done = fd >= 0 && ftruncate(fd, target <= held ? target : held) == 0;
    static const char kZeros[4096] = {};
    for (off_t at = held; done && at < target; at += sizeof kZeros) {
        const size_t n = static_cast<size_t>(std::min<off_t>(sizeof kZeros, target - at));
        done = pwrite(fd, kZeros, n, at) == static_cast<ssize_t>(n);
    }
    if (fd >= 0)
        close(fd);
    return done;
}

std::string SmallDisk::Names() const
{
    QStringList names = QDir(folder_.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot, QDir::Name);
    names.removeAll(kFiller);
    return names.join(" ").toStdString();
}
