/*
 * Starts other programs, or forked copies of the test program, and collects their output and exit
 * codes. RunProgram and StartedProgram both use Spawn, which pipes the child's standard streams,
 * merges the environment, and can wrap the child in a shell that sets an address-space limit.
 * RunProgram then pumps the pipes through Exchange until both outputs close, while StartedProgram
 * keeps input and output open for the test. RunInLimitedCopy instead forks, caps RLIMIT_AS in the
 * child and captures its standard output in an in-memory file.
 */
#include "tests/support/program_run.h"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <fstream>

extern char** environ;

namespace {

// The option entries come first, and each inherited variable follows unless an option of the same
// name or an unset name removes it. Example: with environment {"HOME=/x"} and unset {"LANG"}, the
// inherited HOME and LANG are both left out, and HOME=/x stays.
std::vector<std::string> MergedEnvironment(const ProgramOptions& options) {
    std::vector<std::string> merged(options.environment);
    for (char** e = environ; *e; ++e) {
        const std::string entry(*e);
        const std::string name = entry.substr(0, entry.find('='));
        bool replaced = false;
        for (const std::string& x : options.environment) {
            replaced = replaced || x.substr(0, x.find('=')) == name;
        }
        for (const std::string& x : options.unset) {
            replaced = replaced || x == name;
        }
        if (!replaced) {
            merged.push_back(entry);
        }
    }
    return merged;
}

std::vector<char*> Pointers(std::vector<std::string>& strings) {
    std::vector<char*> pointers;
    for (std::string& s : strings) {
        pointers.push_back(s.data());
    }
    pointers.push_back(nullptr);
    return pointers;
}

// Starts the program with its standard input, output and error on new pipes; the parent's ends
// come back in `parentEnds` (input to write, output and error to read).
pid_t Spawn(const std::string& program, const std::vector<std::string>& arguments,
            const ProgramOptions& options, int parentEnds[3]) {
    // A program that ends before reading all its input must not take the test down with it.
    signal(SIGPIPE, SIG_IGN);
    // The pipes are close-on-exec; the dup2 file actions give the child copies on descriptors 0 to
    // 2, which survive exec while the originals close.
    int pipes[3][2];
    for (auto& p : pipes) {
        if (pipe2(p, O_CLOEXEC) != 0) {
            return -1;
        }
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipes[0][0], 0);
    posix_spawn_file_actions_adddup2(&actions, pipes[1][1], 1);
    posix_spawn_file_actions_adddup2(&actions, pipes[2][1], 2);
    if (!options.workingFolder.empty()) {
        posix_spawn_file_actions_addchdir_np(&actions, options.workingFolder.c_str());
    }
    std::vector<std::string> argv{program};
    // The shell sets the limit (in KiB) and becomes the program.
    if (options.addressSpaceBytes > 0) {
        // The program and its arguments are passed after the script as $0 and "$@", so exec
        // replaces the shell with the program under the limit. Example: 512 MiB gives ulimit -v
        // 524288.
        argv = {"/bin/sh", "-c",
                "ulimit -v " + std::to_string(options.addressSpaceBytes / 1024) + " && exec \"$0\" \"$@\"",
                program};
    }
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    std::vector<std::string> env = MergedEnvironment(options);
    std::vector<char*> argvPointers = Pointers(argv);
    std::vector<char*> envPointers = Pointers(env);
    pid_t pid = -1;
    if (posix_spawn(&pid, argv[0].c_str(), &actions, nullptr, argvPointers.data(), envPointers.data()) != 0) {
        pid = -1;
    }
    posix_spawn_file_actions_destroy(&actions);
    // Closing the child's ends here makes the parent's reads on the output pipes return end of
    // file once the child, the only other holder, exits.
    close(pipes[0][0]);
    close(pipes[1][1]);
    close(pipes[2][1]);
    parentEnds[0] = pipes[0][1];
    parentEnds[1] = pipes[1][0];
    parentEnds[2] = pipes[2][0];
    return pid;
}

int WaitForExit(pid_t pid) {
    int status = 0;
    if (pid < 0 || waitpid(pid, &status, 0) != pid) {
        return -1;
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Feeds `input` and drains both output pipes until the program closes them.
void Exchange(int inFd, int outFd, int errFd, const std::string& input, ProgramResult& result) {
    size_t written = 0;
    // With empty input, standard input is closed at once so the program sees end of file straight
    // away.
    if (input.empty()) {
        close(inFd);
        inFd = -1;
    }
    while (outFd >= 0 || errFd >= 0) {
        pollfd fds[3] = {{outFd, POLLIN, 0}, {errFd, POLLIN, 0}, {inFd, POLLOUT, 0}};
        if (poll(fds, 3, -1) < 0) {
            break;
        }
        char buffer[4096];
        for (int k = 0; k < 2; ++k) {
            int& fd = k == 0 ? outFd : errFd;
            // POLLHUP is included so a closed pipe is still read to its end; the zero-byte read
            // that follows closes the descriptor.
            if (fd >= 0 && (fds[k].revents & (POLLIN | POLLHUP))) {
                const ssize_t n = read(fd, buffer, sizeof buffer);
                if (n <= 0) {
                    close(fd);
                    fd = -1;
                } else {
                    (k == 0 ? result.out : result.err).append(buffer, static_cast<size_t>(n));
                }
            }
        }
        if (inFd >= 0 && (fds[2].revents & (POLLOUT | POLLERR | POLLHUP))) {
            const ssize_t n = write(inFd, input.data() + written, input.size() - written);
            // A failed write abandons the remaining input by counting all of it as written, which
            // then closes the pipe.
            written += n > 0 ? static_cast<size_t>(n) : input.size();
            if (written >= input.size()) {
                close(inFd);
                inFd = -1;
            }
        }
    }
    if (inFd >= 0) {
        close(inFd);
    }
}

// The address space the process holds now, in bytes.
size_t AddressSpaceInUse() {
    size_t pages = 0;
    std::ifstream("/proc/self/statm") >> pages;
    return pages * static_cast<size_t>(sysconf(_SC_PAGESIZE));
}

}  // namespace

bool AddressSpaceCanBeLimited() {
#if defined(__SANITIZE_ADDRESS__)
    return false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
    return false;
#else
    return true;
#endif
#else
    return true;
#endif
}

ProgramResult RunInLimitedCopy(const std::function<int()>& body, size_t headroom) {
    ProgramResult result;
    // The child's standard output goes to this in-memory file, and the parent reads it after the
    // wait, so the child never blocks on a full pipe.
    const int output = memfd_create("copy-output", MFD_CLOEXEC);
    if (output < 0) {
        return result;
    }
    // Flushing before the fork keeps output that is already buffered from being written twice,
    // once by each process.
    std::fflush(stdout);
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(output, STDOUT_FILENO);
        rlimit limit{};
        getrlimit(RLIMIT_AS, &limit);
        // The size is measured inside the child after the fork, so headroom counts from the copy's
        // current size; only the soft limit changes.
        limit.rlim_cur = AddressSpaceInUse() + headroom;
        if (setrlimit(RLIMIT_AS, &limit) != 0) {
            _exit(125);
        }
        // An exception ends the copy here, never in the test program's own code.
        const int code = [&]() noexcept { return body(); }();
        std::fflush(stdout);
        _exit(code);
    }
    result.exitCode = WaitForExit(pid);
    char buffer[4096];
    ssize_t n = 0;
    // pread with an explicit offset reads from the start of the file, whatever the offset the
    // child left on the shared file description.
    for (off_t at = 0; (n = pread(output, buffer, sizeof buffer, at)) > 0; at += n) {
        result.out.append(buffer, static_cast<size_t>(n));
    }
    close(output);
    return result;
}

ProgramResult RunProgram(const std::string& program, const std::vector<std::string>& arguments,
                         const ProgramOptions& options) {
    ProgramResult result;
    int ends[3] = {-1, -1, -1};
    const pid_t pid = Spawn(program, arguments, options, ends);
    Exchange(ends[0], ends[1], ends[2], options.input, result);
    result.exitCode = WaitForExit(pid);
    return result;
}

StartedProgram::StartedProgram(const std::string& program, const std::vector<std::string>& arguments,
                               const ProgramOptions& options) {
    int ends[3] = {-1, -1, -1};
    m_pid = Spawn(program, arguments, options, ends);
    m_in = ends[0];
    m_out = ends[1];
    close(ends[2]);
}

StartedProgram::~StartedProgram() {
    // A test that gave up on the program must not wait for it for ever.
    if (m_pid > 0) {
        kill(m_pid, SIGKILL);
        Finish("");
    }
}

bool StartedProgram::WaitForOutput(const std::string& text) {
    char buffer[4096];
    while (m_output.find(text) == std::string::npos) {
        // Blocking read with no timeout. Output past `text` stays in m_output, so a later call can
        // match text that has already arrived.
        const ssize_t n = read(m_out, buffer, sizeof buffer);
        if (n <= 0) {
            return false;
        }
        m_output.append(buffer, static_cast<size_t>(n));
    }
    return true;
}

void StartedProgram::Signal(int signal) {
    if (m_pid > 0) {
        kill(m_pid, signal);
    }
}

int StartedProgram::Finish(const std::string& input) {
    if (m_in >= 0) {
        [[maybe_unused]] const ssize_t written = write(m_in, input.data(), input.size());
        close(m_in);
        m_in = -1;
    }
    if (m_out >= 0) {
        close(m_out);
        m_out = -1;
    }
    // Clearing m_pid stops the destructor from killing or waiting for the program a second time.
    const int code = WaitForExit(m_pid);
    m_pid = -1;
    return code;
}

std::vector<std::string> SplitLines(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    // An empty text gives no lines, and a trailing LF adds no empty last line: "a\nb\n" gives
    // {"a", "b"}.
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) {
            end = text.size();
        }
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}
