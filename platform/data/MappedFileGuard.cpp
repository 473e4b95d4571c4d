/*
 * Shares a fixed table of slots between the threads that register ranges and the SIGBUS handler.
 * guardMappedRange claims a free slot through taken and publishes it, onBusError scans the live
 * slots for the faulting address, and releaseMappedRange empties the slot before its range is
 * unmapped. On systems other than Unix, stubs accept every range and do nothing.
 */
#include "platform/data/MappedFileGuard.h"

#include <QtGlobal>

#ifdef Q_OS_UNIX
#include <csignal>
#include <cstdint>
#include <mutex>
#include <sys/mman.h>
#include <unistd.h>

namespace {

// Read by the signal handler without locks: a slot is live while `start` is not zero; it is
// filled (end, flag) before `start` is set and emptied by clearing `start` first.
struct Slot {
    std::atomic<std::uintptr_t> start{0};
    std::atomic<std::uintptr_t> end{0};
    std::atomic<std::atomic<bool>*> cut{nullptr};
    std::atomic<bool> taken{false};
};
// The table is fixed so that the handler never allocates; at most this many ranges are guarded at
// once.
constexpr int kSlots = 1024;
Slot slots[kSlots];

struct sigaction previous;
std::once_flag installed;
std::uintptr_t pageSize = 4096;  // read once, outside the handler

void chain(int sig, siginfo_t* info, void* context)
{
    // A handler installed with SA_SIGINFO gets the full arguments; one without it gets only the
    // signal number.
    if (previous.sa_flags & SA_SIGINFO) {
        if (previous.sa_sigaction)
            previous.sa_sigaction(sig, info, context);
        return;
    }
    if (previous.sa_handler == SIG_DFL || previous.sa_handler == SIG_IGN) {
        // The fault happens again on return, now with the default action: the program ends
        // as it would have without this handler.
        signal(sig, SIG_DFL);
        return;
    }
    previous.sa_handler(sig);
}

void onBusError(int sig, siginfo_t* info, void* context)
{
    // Without info the address is zero, which matches no live slot, so the fault is passed on.
    const auto at = reinterpret_cast<std::uintptr_t>(info ? info->si_addr : nullptr);
    for (Slot& s : slots) {
        const std::uintptr_t start = s.start.load(std::memory_order_acquire);
        if (start == 0 || at < start || at >= s.end.load(std::memory_order_acquire))
            continue;
        std::atomic<bool>* cut = s.cut.load(std::memory_order_acquire);
        if (!cut)
            continue;
        // Rounds down to the page: with 4096-byte pages, 0x12345 becomes 0x12000.
        void* pageStart = reinterpret_cast<void*>(at & ~(pageSize - 1));
        // MAP_FIXED puts a read-only zero page over the faulting one, so the read that repeats on
        // return succeeds; if that fails, the fault goes to the earlier handler.
        if (mmap(pageStart, pageSize, PROT_READ, MAP_FIXED | MAP_PRIVATE | MAP_ANONYMOUS, -1, 0) == MAP_FAILED)
            break;
        cut->store(true, std::memory_order_release);
        return;
    }
    chain(sig, info, context);
}

void install()
{
    if (const long size = sysconf(_SC_PAGESIZE); size > 0)
        pageSize = static_cast<std::uintptr_t>(size);
    struct sigaction sa = {};
    sa.sa_sigaction = onBusError;
    sa.sa_flags = SA_SIGINFO;
    sigemptyset(&sa.sa_mask);
    sigaction(SIGBUS, &sa, &previous);
}

}  // namespace

bool guardMappedRange(const void* start, std::size_t length, std::atomic<bool>* cut)
{
    if (!start || length == 0 || !cut)
        return false;
    std::call_once(installed, install);
    for (Slot& s : slots) {
        bool expected = false;
        // The compare-exchange lets only one thread claim a slot.
        if (!s.taken.compare_exchange_strong(expected, true))
            continue;
        const auto from = reinterpret_cast<std::uintptr_t>(start);
        s.end.store(from + length, std::memory_order_release);
        s.cut.store(cut, std::memory_order_release);
        s.start.store(from, std::memory_order_release);
        return true;
    }
    return false;
}

void releaseMappedRange(const void* start)
{
    const auto from = reinterpret_cast<std::uintptr_t>(start);
    if (from == 0)
        return;
    for (Slot& s : slots) {
        if (!s.taken.load() || s.start.load() != from)
            continue;
        s.start.store(0, std::memory_order_release);
        s.end.store(0, std::memory_order_release);
        s.cut.store(nullptr, std::memory_order_release);
        s.taken.store(false);
        return;
    }
}

#else

bool guardMappedRange(const void*, std::size_t, std::atomic<bool>*) { return true; }
void releaseMappedRange(const void*) {}

#endif
