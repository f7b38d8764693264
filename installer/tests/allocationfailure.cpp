#include "allocationfailure.h"

#include <cstdlib>
#include <new>

namespace quorrel {

std::atomic<bool>& NextLargeAllocationFails::Armed()
{
    static std::atomic<bool> armed{false};
    return armed;
}

} // namespace quorrel

// The test program's own allocation, so that NextLargeAllocationFails can make it fail.
void* operator new(std::size_t size)
{
    constexpr std::size_t kLarge = 64 * 1024;
    if (size >= kLarge && quorrel::NextLargeAllocationFails::Armed().exchange(false))
        throw std::bad_alloc();
    if (void* block = std::malloc(size == 0 ? 1 : size))
        return block;
    throw std::bad_alloc();
}

void operator delete(void* block) noexcept { std::free(block); }
void operator delete(void* block, std::size_t) noexcept { std::free(block); }
