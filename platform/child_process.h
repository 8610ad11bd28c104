#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <string>

// Work done in a child process of its own, so that whatever goes wrong there (a crash, an abort,
// heap corruption, an endless loop, a runaway allocation) ends only the child.

struct ChildLimits {
    std::chrono::milliseconds timeLimit{0};
    // Address space the child may add to what the process has mapped when it starts.
    uint64_t extraAddressSpace = 0;
};

enum class ChildEnd {
    Exited,      // `code` is the exit status
    Signalled,   // `code` is the signal that ended it
    TimedOut,    // killed when its time was up
    BrokenOff,   // killed because the caller stopped waiting
    NotStarted,  // no child: `code` is the system's error number
};

struct ChildOutcome {
    ChildEnd end = ChildEnd::NotStarted;
    int code = 0;
};

// Runs `work` in a forked child under the limits and returns how the child ended; the child's exit
// status is what `work` returns. The child dies with the thread that started it. While it runs,
// `keepRunning` is looked at every few milliseconds; once it is cleared the child is killed.
//
// The child is a copy of a process that may have other threads (the window program's, Qt's); only
// the calling thread goes on in it, and `work` runs there on a new thread. `work` must therefore touch
// nothing another thread may have held at the fork: no Qt, no locks of the program's, no loading of
// libraries. The C library's allocator and stdio are safe, as the C library makes them so across fork.
ChildOutcome RunInChild(const std::function<int()>& work, const ChildLimits& limits,
                        const std::atomic<bool>* keepRunning);

// Confines the calling process for good to what decoding an open file into shared memory needs:
// reading `input`, growing and writing `output`, managing its own memory and threads, and ending.
// Opening files, sockets, starting programs and every other system call end the process with
// SIGSYS; writes to other descriptors fail quietly (a library's message on stderr must not hide
// the real fault). False when the system refuses the filter.
bool EnterDecodeSandbox(int input, int output);
// Compiles the sandbox's filter, once: called before forking, it spares each child the work.
void PrepareDecodeSandbox();

// The signal's short name ("SIGSEGV"), or its number.
std::string SignalName(int signal);
