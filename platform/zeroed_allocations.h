#pragma once

#include <malloc.h>

#include <cstdlib>
#include <mutex>

// While one lives, the blocks malloc hands out from its heap begin as zero bytes, as calloc's do;
// those it maps fresh from the system are zero anyway. Decoders that allocate a buffer and leave
// unwritten what their input does not give them (LibRaw's, for pixel data that is missing or stops
// early) then leave black there instead of whatever the heap held before: pixels, paths, text of
// earlier work. Blocks freed meanwhile are filled with 0xFF, and the filling the process was
// started with (MALLOC_PERTURB_, glibc's debugging aid) returns when the last one goes.
//
// glibc's per-thread cache hands out small blocks (up to about a kilobyte) without filling them;
// decoders' pixel buffers are far larger. The filling is process-wide: other threads' blocks are
// filled too while one lives, which costs them time, not correctness.
class ZeroedAllocations {
  public:
    ZeroedAllocations() {
        const std::lock_guard lock(Mutex());
        if (Holders()++ == 0) {
            // glibc fills a new block with the complement of this byte.
            mallopt(M_PERTURB, 0xFF);
        }
    }
    ~ZeroedAllocations() {
        const std::lock_guard lock(Mutex());
        if (--Holders() == 0) {
            mallopt(M_PERTURB, StartingFill());
        }
    }
    ZeroedAllocations(const ZeroedAllocations&) = delete;
    ZeroedAllocations& operator=(const ZeroedAllocations&) = delete;

  private:
    static std::mutex& Mutex() {
        static std::mutex mutex;
        return mutex;
    }
    static int& Holders() {
        static int holders = 0;
        return holders;
    }
    static int StartingFill() {
        static const int fill = [] {
            const char* value = std::getenv("MALLOC_PERTURB_");
            return value ? std::atoi(value) : 0;
        }();
        return fill;
    }
};
