#pragma once

#include <cstddef>

namespace kirilon {

// A little memory put aside while there is plenty, for the error box of a
// failed allocation: the box, its window and its text need memory too, and
// after a failed allocation there may be none left. Only address space is
// held (the pages are never touched), so the reserve costs no memory in use.
class TMemoryReserve {
public:
    static constexpr std::size_t Size = 8 * 1024 * 1024;

    // Puts the reserve aside, unless it is already; a failure leaves none.
    static void Take() noexcept;
    // Gives the reserve back to the system, so that what comes next can have it.
    static void Release() noexcept;
    static bool Held() noexcept;
};

} // namespace kirilon
