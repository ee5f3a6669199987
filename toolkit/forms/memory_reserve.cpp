#include "memory_reserve.h"

#include <cstdlib>

namespace kirilon {

namespace {

// Allocated apart from other memory (a block this large is mapped on its
// own), so that freeing it returns its address space at once.
void *reserve = nullptr;

} // namespace

void TMemoryReserve::Take() noexcept
{
    if (reserve == nullptr)
        reserve = std::malloc(Size);
}

void TMemoryReserve::Release() noexcept
{
    std::free(reserve);
    reserve = nullptr;
}

bool TMemoryReserve::Held() noexcept
{
    return reserve != nullptr;
}

} // namespace kirilon
