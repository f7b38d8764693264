#pragma once
// File descriptors: one closed when it goes out of scope, and whole writes, reads and copies that
// carry on through interrupted calls and short writes.

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

// Closes a descriptor when it goes out of scope, unless it was handed on. errno is kept, so a
// failure's reason survives the clean-up.
class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    ~FileDescriptor();
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int get() const { return fd_; }
    int release() { return std::exchange(fd_, -1); }

private:
    int fd_;
};

// Writes all `size` bytes. False (errno set) when the descriptor takes no more.
bool WriteAll(int fd, const char* data, size_t size);

// Reads the descriptor from its current position to its end, handing each piece to `take`, which
// returns false to stop. False when a read fails or `take` stopped.
template <typename Take> bool ReadPieces(int from, Take&& take);

// Gives the new file `fd`, which is to replace `target`, the target's owner, group and permission
// bits (the owner as far as this process may give it: root gives both, another user only a
// group it belongs to), or `modeWhenNew` when the target is no plain file. The owner is given
// first: a change of owner clears the set-user and set-group bits.
bool TakeOldFilesPlace(int fd, const std::string& target, unsigned modeWhenNew);

// Copies from the current position of `from` to its end, to the current position of `to`.
bool CopyContents(int from, int to);

// One piece of ReadPieces; -1 (errno set) on failure, 0 at the end.
long ReadPiece(int from, char* buffer, size_t size);

template <typename Take> bool ReadPieces(int from, Take&& take)
{
    std::vector<char> buffer(1 << 16); // from the heap: running out of memory is an error, not a crash
    for (;;) {
        const long count = ReadPiece(from, buffer.data(), buffer.size());
        if (count <= 0)
            return count == 0;
        if (!take(static_cast<const char*>(buffer.data()), static_cast<size_t>(count)))
            return false;
    }
}
