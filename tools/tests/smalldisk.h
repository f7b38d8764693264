#pragma once
// A small file system of its own (a tmpfs mounted on a temporary folder) that a test fills to
// leave a few KiB free: a full disk as users meet it, without touching the machine's disks.
// Mounting needs root; without it, or where mounting is not allowed, `WhyNot` says so.

#include <QTemporaryDir>
#include <string>

class SmallDisk {
public:
    explicit SmallDisk(int sizeKiB);
    ~SmallDisk();
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

    // Why the disk could not be mounted; "" when it is.
    const std::string& WhyNot() const { return whyNot_; }
    std::string path() const { return folder_.path().toStdString(); }

    // Grows or shrinks a filler file so that `kib` KiB stay free; false when that cannot be done.
    bool LeaveFree(int kib);
    // The names in the disk's folder but the filler, sorted, joined by blanks.
    std::string Names() const;

private:
    QTemporaryDir folder_;
    std::string whyNot_;
};
