#include "cache_flush.h"

#include <cstddef>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif

namespace kirilon {

namespace {

// The smallest line any x86 processor flushes; a larger line is flushed as
// many times as it holds these, which does no harm.
constexpr std::uintptr_t LineSize = 64;

#if defined(__x86_64__) || defined(__i386__)

// clflushopt lets the flushes of a buffer overlap; clflush, which every
// x86-64 processor has, does them one after another.
__attribute__((target("clflushopt"))) void FlushOverlapped(std::uintptr_t first, std::uintptr_t end) noexcept
{
    for (std::uintptr_t line = first; line < end; line += LineSize)
        _mm_clflushopt(reinterpret_cast<void *>(line));
    _mm_sfence();
}

void FlushInOrder(std::uintptr_t first, std::uintptr_t end) noexcept
{
    for (std::uintptr_t line = first; line < end; line += LineSize)
        _mm_clflush(reinterpret_cast<const void *>(line));
}

#endif

} // namespace

void FlushFromCaches(std::span<const std::uint8_t> bytes) noexcept
{
    if (bytes.empty())
        return;
#if defined(__x86_64__) || defined(__i386__)
    const auto start = reinterpret_cast<std::uintptr_t>(bytes.data());
    const std::uintptr_t first = start & ~(LineSize - 1);
    const std::uintptr_t end = start + bytes.size();
    static const bool overlapped = __builtin_cpu_supports("clflushopt");
    if (overlapped)
        FlushOverlapped(first, end);
    else
        FlushInOrder(first, end);
#endif
}

} // namespace kirilon
