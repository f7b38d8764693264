#include "allocationfailure.h"

#include <cstdlib>
#include <new>

namespace quorrel {

std::atomic<bool>& LargeAllocationsFail::On()
{
    static std::atomic<bool> on{false};
    return on;
}

} // namespace quorrel

// The test program's own allocation, so that LargeAllocationsFail can make it fail.
void* operator new(std::size_t size)
{
    constexpr std::size_t kLarge = 64 * 1024;
    if (size >= kLarge && quorrel::LargeAllocationsFail::On().load())
        throw std::bad_alloc();
    if (void* block = std::malloc(size == 0 ? 1 : size))
        return block;
    throw std::bad_alloc();
}

void operator delete(void* block) noexcept { std::free(block); }
void operator delete(void* block, std::size_t) noexcept { std::free(block); }
