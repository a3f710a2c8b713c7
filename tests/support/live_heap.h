// Bytes held on the heap right now, for long-session tests that check memory does not grow.
// The sanitizers' allocators keep freed blocks in quarantine for a while, so under them only
// their own count of live allocations tells a leak from memory that is merely not reused yet.
#pragma once

#include <cstddef>
#include <malloc.h>

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define LIVE_HEAP_FROM_SANITIZER 1
// From the sanitizer runtime's allocator interface, whose header GCC does not install.
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#endif

inline std::size_t liveHeapBytes() {
#ifdef LIVE_HEAP_FROM_SANITIZER
    return __sanitizer_get_current_allocated_bytes();
#else
    return mallinfo2().uordblks;
#endif
}

// Room for what a long session may legitimately keep once it is warm (SDL's event pool, the
// output buffer of a captured stream): far below what one leaked frame texture per frame or one
// leaked scratch grid per generation adds up to over thousands of them.
inline constexpr std::size_t heapSlack = 256 * 1024;
