#include "platform/child_process.h"

#include <fcntl.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <poll.h>
#include <pthread.h>
#include <sched.h>
#include <seccomp.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <optional>
#include <utility>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// How often a waiting parent looks at the caller's stop flag: a break is felt within this.
constexpr std::chrono::milliseconds kStopCheck{10};

// A child that finds its parent already gone, or that cannot be limited, ends with this status.
constexpr int kChildSetupFailed = 125;

// The bytes the process has mapped now, from /proc/self/statm; 0 when unknown.
uint64_t MappedBytes() {
    const int file = open("/proc/self/statm", O_RDONLY | O_CLOEXEC);
    if (file < 0) {
        return 0;
    }
    char text[64] = {};
    const ssize_t got = read(file, text, sizeof text - 1);
    close(file);
    return got > 0 ? std::strtoull(text, nullptr, 10) * static_cast<uint64_t>(sysconf(_SC_PAGESIZE)) : 0;
}

bool LimitAddressSpace(uint64_t extra) {
    if (extra == 0) {
        return true;
    }
    rlimit limit{};
    if (getrlimit(RLIMIT_AS, &limit) != 0) {
        return false;
    }
    // A cap the program was started under may be tighter already: it stays.
    const rlim_t wanted = MappedBytes() + extra;
    if (limit.rlim_cur != RLIM_INFINITY && limit.rlim_cur < wanted) {
        return true;
    }
    limit.rlim_cur = limit.rlim_max = wanted;
    return setrlimit(RLIMIT_AS, &limit) == 0;
}

// The child starts with the parent's signal handlers; those of the window program write to a
// pipe of the parent's. A termination signal simply ends the child.
void DefaultTerminationSignals() {
    for (int signal : {SIGTERM, SIGINT, SIGHUP, SIGPIPE}) {
        std::signal(signal, SIG_DFL);
    }
}

// Ends the child at once, by the system call itself: no exit handler, stdio buffer or destructor
// of the parent's runs, and no sanitizer's exit hook either (LeakSanitizer's check at exit would
// start a tracing process, which the sandbox forbids).
[[noreturn]] void EndChild(int status) {
    syscall(SYS_exit_group, status);
    __builtin_unreachable();
}

struct ChildWork {
    const std::function<int()>& work;
    int status = kChildSetupFailed;
};

void* RunWork(void* data) {
    auto& child = *static_cast<ChildWork*>(data);
    child.status = child.work();
    return nullptr;
}

[[noreturn]] void RunChild(const std::function<int()>& work, const ChildLimits& limits, pid_t parent) {
    // The kernel kills the child when the thread that forked it ends, whatever ends it.
    if (prctl(PR_SET_PDEATHSIG, SIGKILL) != 0 || getppid() != parent) {
        EndChild(kChildSetupFailed);
    }
    DefaultTerminationSignals();
    if (!LimitAddressSpace(limits.extraAddressSpace)) {
        EndChild(kChildSetupFailed);
    }
    // The work runs on a thread of its own, so that nothing the forking thread keeps for itself
    // follows it: GNU OpenMP keeps its pool of threads with the thread that last ran a parallel
    // loop, and the child has a copy of that pool but none of its threads; a loop on the forking
    // thread would wait for them for ever.
    ChildWork child{work};
    pthread_t thread{};
    if (pthread_create(&thread, nullptr, RunWork, &child) != 0 || pthread_join(thread, nullptr) != 0) {
        EndChild(kChildSetupFailed);
    }
    EndChild(child.status);
}

int OpenProcessDescriptor(pid_t child) {
    return static_cast<int>(syscall(SYS_pidfd_open, child, 0));
}

// Waits up to `slice` for the child to end; true when it has.
bool WaitSlice(int processDescriptor, pid_t child, std::chrono::milliseconds slice) {
    if (processDescriptor >= 0) {
        pollfd ready{processDescriptor, POLLIN, 0};
        return poll(&ready, 1, static_cast<int>(slice.count())) > 0;
    }
    // Without process descriptors (kernels before 5.3): look now and then.
    const Clock::time_point end = Clock::now() + slice;
    do {
        siginfo_t info{};
        if (waitid(P_PID, static_cast<id_t>(child), &info, WEXITED | WNOHANG | WNOWAIT) == 0 &&
            info.si_pid == child) {
            return true;
        }
        usleep(500);
    } while (Clock::now() < end);
    return false;
}

ChildOutcome Reap(pid_t child) {
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    if (WIFSIGNALED(status)) {
        return {ChildEnd::Signalled, WTERMSIG(status)};
    }
    return {ChildEnd::Exited, WEXITSTATUS(status)};
}

ChildOutcome Kill(pid_t child, ChildEnd why) {
    kill(child, SIGKILL);
    Reap(child);
    return {why, SIGKILL};
}

// The filter's rules. libseccomp's SCMP_A0 macros build C compound literals; these build the same
// comparisons in C++.

scmp_arg_cmp Argument(unsigned position, scmp_compare test, scmp_datum_t value, scmp_datum_t second = 0) {
    return scmp_arg_cmp{position, test, value, second};
}

bool Allow(scmp_filter_ctx filter, int call) {
    return seccomp_rule_add(filter, SCMP_ACT_ALLOW, call, 0) == 0;
}

bool AllowIf(scmp_filter_ctx filter, int call, scmp_arg_cmp test) {
    return seccomp_rule_add_array(filter, SCMP_ACT_ALLOW, call, 1, &test) == 0;
}

bool AllowOn(scmp_filter_ctx filter, int call, uint32_t descriptor) {
    return AllowIf(filter, call, Argument(0, SCMP_CMP_EQ, static_cast<scmp_datum_t>(descriptor)));
}

#ifdef KIVOTA_SANITIZERS
// In builds with the sanitizers only: UndefinedBehaviorSanitizer tests whether memory can be read
// by writing it into a pipe of its own, and the sanitizers report on stderr. Such a build's
// decoding child may therefore make pipes and write to any descriptor.
constexpr bool kSanitizerRuntime = true;
#else
constexpr bool kSanitizerRuntime = false;
#endif

// Writes to `output` pass; writes elsewhere fail with EPERM instead of ending the child.
bool AllowWriteOnlyOn(scmp_filter_ctx filter, int call, uint32_t output) {
    if (kSanitizerRuntime) {
        return Allow(filter, call);
    }
    const scmp_arg_cmp elsewhere = Argument(0, SCMP_CMP_NE, static_cast<scmp_datum_t>(output));
    return AllowOn(filter, call, output) &&
           seccomp_rule_add_array(filter, SCMP_ACT_ERRNO(EPERM), call, 1, &elsewhere) == 0;
}

// Memory may be mapped and protected, never made executable.
bool AllowWithoutExec(scmp_filter_ctx filter, int call) {
    return AllowIf(filter, call, Argument(2, SCMP_CMP_MASKED_EQ, PROT_EXEC, 0));
}

bool AddDecodeRules(scmp_filter_ctx filter, uint32_t input, uint32_t output, uint32_t process) {
    bool ok = true;
    // The input: read at offsets or in sequence (stdio), measured.
    for (int call : {SCMP_SYS(read), SCMP_SYS(pread64), SCMP_SYS(readv), SCMP_SYS(preadv), SCMP_SYS(lseek)}) {
        ok = ok && AllowOn(filter, call, input);
    }
    ok = ok && Allow(filter, SCMP_SYS(fstat)) && Allow(filter, SCMP_SYS(newfstatat)) &&
         Allow(filter, SCMP_SYS(close));
    // The output: sized, mapped and given the result's description.
    ok = ok && AllowOn(filter, SCMP_SYS(ftruncate), output);
    for (int call : {SCMP_SYS(write), SCMP_SYS(writev), SCMP_SYS(pwrite64)}) {
        ok = ok && AllowWriteOnlyOn(filter, call, output);
    }
    if (kSanitizerRuntime) {
        ok = ok && Allow(filter, SCMP_SYS(pipe2)) && Allow(filter, SCMP_SYS(pipe));
    }
    // Files are not opened, and no file is: a refused open is an error the caller sees, not the end
    // of the child, because glibc's allocator itself opens /proc/sys/vm/overcommit_memory the first
    // time a thread's heap shrinks, and takes a failed open as the safe answer.
    for (int call : {SCMP_SYS(open), SCMP_SYS(openat), SCMP_SYS(openat2)}) {
        ok = ok && seccomp_rule_add(filter, SCMP_ACT_ERRNO(EACCES), call, 0) == 0;
    }
    // Memory of its own.
    ok = ok && AllowWithoutExec(filter, SCMP_SYS(mmap)) && AllowWithoutExec(filter, SCMP_SYS(mprotect));
    for (int call : {SCMP_SYS(munmap), SCMP_SYS(mremap), SCMP_SYS(madvise), SCMP_SYS(brk)}) {
        ok = ok && Allow(filter, call);
    }
    // Threads (LibRaw's OpenMP loops): clone only for a thread of this process; clone3 reports
    // itself missing, so that the C library falls back on clone.
    ok = ok && AllowIf(filter, SCMP_SYS(clone), Argument(0, SCMP_CMP_MASKED_EQ, CLONE_THREAD, CLONE_THREAD));
    ok = ok && seccomp_rule_add(filter, SCMP_ACT_ERRNO(ENOSYS), SCMP_SYS(clone3), 0) == 0;
    for (int call :
         {SCMP_SYS(futex), SCMP_SYS(set_robust_list), SCMP_SYS(rseq), SCMP_SYS(sched_yield),
          SCMP_SYS(sched_getaffinity), SCMP_SYS(getpid), SCMP_SYS(gettid), SCMP_SYS(rt_sigprocmask),
          SCMP_SYS(rt_sigaction), SCMP_SYS(rt_sigreturn), SCMP_SYS(sigaltstack), SCMP_SYS(getrandom),
          SCMP_SYS(clock_gettime), SCMP_SYS(gettimeofday), SCMP_SYS(nanosleep), SCMP_SYS(clock_nanosleep),
          SCMP_SYS(prlimit64), SCMP_SYS(exit), SCMP_SYS(exit_group)}) {
        ok = ok && Allow(filter, call);
    }
    // LLVM's OpenMP runtime learns the processors' layout by binding its own thread in turn.
    ok = ok && AllowIf(filter, SCMP_SYS(sched_setaffinity), Argument(0, SCMP_CMP_EQ, 0));
    // abort() and raise() signal the child itself only.
    for (int call : {SCMP_SYS(tgkill), SCMP_SYS(tkill)}) {
        ok = ok && AllowIf(filter, call, Argument(0, SCMP_CMP_EQ, process));
    }
    return ok;
}

// The filter is compiled once, by libseccomp, with stand-ins for the two descriptors and the
// process number, which each child writes into its copy: compiling costs most of a millisecond,
// loading a few microseconds. The stand-ins are values no other comparison of the filter uses.
constexpr uint32_t kInputStandIn = 0x6b690001;
constexpr uint32_t kOutputStandIn = 0x6b690002;
constexpr uint32_t kProcessStandIn = 0x6b690003;

std::optional<std::vector<sock_filter>> Compile() {
    const scmp_filter_ctx filter = seccomp_init(SCMP_ACT_KILL_PROCESS);
    if (!filter) {
        return std::nullopt;
    }
    std::optional<std::vector<sock_filter>> program;
    const int exported = memfd_create("kivota-filter", MFD_CLOEXEC);
    struct stat info {};
    if (exported >= 0 && AddDecodeRules(filter, kInputStandIn, kOutputStandIn, kProcessStandIn) &&
        seccomp_export_bpf(filter, exported) == 0 && fstat(exported, &info) == 0 && info.st_size > 0 &&
        info.st_size % static_cast<off_t>(sizeof(sock_filter)) == 0) {
        std::vector<sock_filter> instructions(static_cast<size_t>(info.st_size) / sizeof(sock_filter));
        if (pread(exported, instructions.data(), static_cast<size_t>(info.st_size), 0) == info.st_size) {
            program = std::move(instructions);
        }
    }
    if (exported >= 0) {
        close(exported);
    }
    seccomp_release(filter);
    return program;
}

const std::optional<std::vector<sock_filter>>& CompiledFilter() {
    static const std::optional<std::vector<sock_filter>> program = Compile();
    return program;
}

}  // namespace

ChildOutcome RunInChild(const std::function<int()>& work, const ChildLimits& limits,
                        const std::atomic<bool>* keepRunning) {
    const pid_t parent = getpid();
    const pid_t child = fork();
    if (child < 0) {
        return {ChildEnd::NotStarted, errno};
    }
    if (child == 0) {
        RunChild(work, limits, parent);
    }
    const int processDescriptor = OpenProcessDescriptor(child);
    const Clock::time_point deadline = Clock::now() + limits.timeLimit;
    ChildOutcome outcome;
    for (;;) {
        if (WaitSlice(processDescriptor, child, kStopCheck)) {
            outcome = Reap(child);
            break;
        }
        if (keepRunning && !*keepRunning) {
            outcome = Kill(child, ChildEnd::BrokenOff);
            break;
        }
        if (Clock::now() >= deadline) {
            outcome = Kill(child, ChildEnd::TimedOut);
            break;
        }
    }
    if (processDescriptor >= 0) {
        close(processDescriptor);
    }
    return outcome;
}

void PrepareDecodeSandbox() {
    CompiledFilter();
}

bool EnterDecodeSandbox(int input, int output) {
    const std::optional<std::vector<sock_filter>>& compiled = CompiledFilter();
    if (!compiled) {
        return false;
    }
    std::vector<sock_filter> program = *compiled;
    for (sock_filter& instruction : program) {
        if (BPF_CLASS(instruction.code) == BPF_JMP && BPF_SRC(instruction.code) == BPF_K) {
            for (const auto& [standIn, value] :
                 {std::pair{kInputStandIn, input}, std::pair{kOutputStandIn, output},
                  std::pair{kProcessStandIn, static_cast<int>(getpid())}}) {
                if (instruction.k == standIn) {
                    instruction.k = static_cast<uint32_t>(value);
                }
            }
        }
    }
    const sock_fprog filter{static_cast<unsigned short>(program.size()), program.data()};
    // Without no-new-privileges the kernel refuses a filter to a process that lacks
    // CAP_SYS_ADMIN; it also keeps the child from gaining privileges in any other way. The filter
    // covers every thread of the process at once, the one waiting for the decoding thread too.
    return prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0 &&
           syscall(SYS_seccomp, SECCOMP_SET_MODE_FILTER, SECCOMP_FILTER_FLAG_TSYNC, &filter) == 0;
}

std::string SignalName(int signal) {
    if (const char* abbreviation = sigabbrev_np(signal)) {
        return std::string("SIG") + abbreviation;
    }
    return "signal " + std::to_string(signal);
}
