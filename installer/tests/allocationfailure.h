#pragma once
// Makes the memory run out, for tests of what a program does then: while started, every request
// for a large block (64 KiB or more, such as a copy's buffer) fails with std::bad_alloc. The test
// program's operator new (allocationfailure.cpp) asks this switch.

#include <atomic>

namespace quorrel {

class LargeAllocationsFail {
public:
    LargeAllocationsFail() = default;
    ~LargeAllocationsFail() { Stop(); }
    LargeAllocationsFail(const LargeAllocationsFail&) = delete;
    LargeAllocationsFail& operator=(const LargeAllocationsFail&) = delete;

    void Start() { On().store(true); }
    void Stop() { On().store(false); }

    static std::atomic<bool>& On();
};

} // namespace quorrel
