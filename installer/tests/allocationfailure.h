#pragma once
// Makes the memory run out, for tests of what a program does then: once armed, the next request
// for a large block (64 KiB or more, such as a copy's buffer) fails with std::bad_alloc. The test
// program's operator new (allocationfailure.cpp) asks this switch.

#include <atomic>

namespace quorrel {

class NextLargeAllocationFails {
public:
    NextLargeAllocationFails() = default;
    ~NextLargeAllocationFails() { Armed().store(false); }
    NextLargeAllocationFails(const NextLargeAllocationFails&) = delete;
    NextLargeAllocationFails& operator=(const NextLargeAllocationFails&) = delete;

    void Arm() { Armed().store(true); }

    static std::atomic<bool>& Armed();
};

} // namespace quorrel
