#include "process_limits.h"

#include <algorithm>
#include <csignal>
#include <sys/resource.h>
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

// What the process takes before its first file (the program, its libraries,
// the main thread's heap), and what each file at a time takes besides: its
// thread, its blocks and the read-ahead's ring.
constexpr rlim_t BaseAddressSpace = 12 * 1024 * 1024;
constexpr rlim_t AddressSpacePerJob = 4 * 1024 * 1024;

} // namespace

unsigned JobsWithinAddressSpace(unsigned jobs) noexcept
{
    rlimit limit {};
    if (::getrlimit(RLIMIT_AS, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY)
        return jobs;
    const rlim_t room = limit.rlim_cur > BaseAddressSpace ? limit.rlim_cur - BaseAddressSpace : 0;
    return static_cast<unsigned>(std::clamp<rlim_t>(room / AddressSpacePerJob, 1, jobs));
}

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
