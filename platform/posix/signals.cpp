#include "platform/signals.h"

#include <fcntl.h>
#include <limits.h>
#include <unistd.h>

#include <atomic>
#include <csignal>
#include <cstring>
#include <initializer_list>
#include <mutex>

namespace {

constexpr int kTerminationSignals[] = {SIGTERM, SIGINT, SIGHUP};

int g_pipe[2] = {-1, -1};

void Notify(int) {
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = write(g_pipe[1], &byte, 1);
}

// Files to remove when a termination signal ends the process. The signal handler reads a slot's
// path only while its state is kReady, which a slot reaches after its path is complete.
enum SlotState { kFree, kClaimed, kReady };
struct Removal {
    std::atomic<int> state{kFree};
    char path[PATH_MAX];
};
Removal g_removals[64];

// Runs with the signal's default action restored (SA_RESETHAND), so raising it again ends the
// process as the signal would have. Only async-signal-safe calls.
void RemoveFilesAndEnd(int signal) {
    RemoveRecordedFiles();
    raise(signal);
}

// Signals the program already handles are left to it.
void HandleUnwatchedSignals() {
    for (int signal : kTerminationSignals) {
        struct sigaction current {};
        if (sigaction(signal, nullptr, &current) != 0 || current.sa_handler != SIG_DFL) {
            continue;
        }
        struct sigaction action {};
        action.sa_handler = RemoveFilesAndEnd;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESETHAND;
        sigaction(signal, &action, nullptr);
    }
}

}  // namespace

int WatchTerminationSignals() {
    if (g_pipe[0] >= 0) {
        return g_pipe[0];
    }
    if (pipe2(g_pipe, O_CLOEXEC) != 0) {
        return -1;
    }
    struct sigaction action {};
    action.sa_handler = Notify;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int signal : kTerminationSignals) {
        sigaction(signal, &action, nullptr);
    }
    return g_pipe[0];
}

void AcknowledgeTerminationSignal(int descriptor) {
    char byte = 0;
    [[maybe_unused]] const ssize_t got = read(descriptor, &byte, 1);
}

int RemoveOnTerminationSignal(const std::string& path) {
    if (path.size() >= PATH_MAX) {
        return -1;
    }
    static std::once_flag once;
    std::call_once(once, HandleUnwatchedSignals);
    for (int slot = 0; slot < static_cast<int>(std::size(g_removals)); ++slot) {
        Removal& removal = g_removals[slot];
        int expected = kFree;
        if (removal.state.compare_exchange_strong(expected, kClaimed)) {
            std::memcpy(removal.path, path.c_str(), path.size() + 1);
            removal.state.store(kReady);
            return slot;
        }
    }
    return -1;
}

void KeepOnTerminationSignal(int slot) {
    if (slot >= 0 && slot < static_cast<int>(std::size(g_removals))) {
        g_removals[slot].state.store(kFree);
    }
}

void RemoveRecordedFiles() {
    for (Removal& removal : g_removals) {
        if (removal.state.load() == kReady) {
            unlink(removal.path);
        }
    }
}
