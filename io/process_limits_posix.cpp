#include "process_limits.h"

#include <csignal>
#include <pthread.h>

namespace kirilon {

namespace {

// Far more than the deepest call of a worker or reader needs; the default
// follows the stack limit, 8 MiB on most systems. The sanitizers' checks
// make every frame many times larger, and run threads of their own.
#if defined(__SANITIZE_THREAD__) || defined(__SANITIZE_ADDRESS__)
constexpr std::size_t ThreadStackSize = 4 * 1024 * 1024;
#else
constexpr std::size_t ThreadStackSize = 256 * 1024;
#endif

} // namespace

void PrepareForLimits() noexcept
{
    std::signal(SIGXFSZ, SIG_IGN);
    pthread_attr_t attributes;
    if (::pthread_attr_init(&attributes) != 0)
        return;
    // Only for threads made from now on; a failure leaves the usual stacks.
    if (::pthread_attr_setstacksize(&attributes, ThreadStackSize) == 0)
        ::pthread_setattr_default_np(&attributes);
    ::pthread_attr_destroy(&attributes);
}

} // namespace kirilon
