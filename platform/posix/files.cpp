/*
 * Reads and inspects files through open and stat, and writes a file so that the target holds
 * either its old content or the whole new one. ReadRegularFile and UnreadableReason apply the same
 * checks (a regular file within a size limit), so the second can explain why the first gave
 * nothing. ReplacingFile writes into a temporary file in the target's folder: an unnamed O_TMPFILE
 * when asked for and possible, else a hidden random name registered for removal on termination
 * signals. Commit then links or renames that file onto the target. The order is Create, then
 * Write, then Commit; Discard or the destructor removes whatever is left.
 */
#include "platform/files.h"

#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <new>
#include <random>

#include "platform/signals.h"

// Gives nothing when the open fails, or when the file is not regular, is larger than maxBytes,
// cannot be allocated or fails to read. At most st_size bytes are read: if the file shrinks
// meanwhile the result is shorter, and if it grows the rest is not read.
std::optional<std::string> ReadRegularFile(const std::string& path, size_t maxBytes) {
    // O_NONBLOCK keeps a FIFO from blocking the open; it is refused right after.
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        return std::nullopt;
    }
    struct stat info {};
    std::optional<std::string> content;
    if (fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && static_cast<uint64_t>(info.st_size) <= maxBytes) {
        std::string bytes;
        try {
            bytes.resize(static_cast<size_t>(info.st_size));
        } catch (const std::bad_alloc&) {
            close(fd);
            return std::nullopt;
        }
        size_t done = 0;
        bool failed = false;
        while (done < bytes.size()) {
            const ssize_t n = read(fd, bytes.data() + done, bytes.size() - done);
            if (n < 0 && errno == EINTR) {
                continue;
            }
            // n == 0 is an early end of file (the file shrank), which still succeeds with the
            // bytes read so far. Any error other than EINTR fails the whole read.
            if (n <= 0) {
                failed = n < 0;
                break;
            }
            done += static_cast<size_t>(n);
        }
        if (!failed) {
            bytes.resize(done);
            content = std::move(bytes);
        }
    }
    close(fd);
    return content;
}

// Empty both when the file does not exist and when it passes every check. Read errors themselves
// are not looked for.
std::string UnreadableReason(const std::string& path, size_t maxBytes) {
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        return errno == ENOENT ? std::string() : std::strerror(errno);
    }
    struct stat info {};
    std::string reason;
    if (fstat(fd, &info) != 0) {
        reason = std::strerror(errno);
    } else if (!S_ISREG(info.st_mode)) {
        reason = "not a regular file";
    } else if (static_cast<uint64_t>(info.st_size) > maxBytes) {
        reason = "larger than " + std::to_string(maxBytes) + " bytes";
    }
    close(fd);
    return reason;
}

// stat follows links. -1 for a folder or a failed stat; other non-regular files give whatever
// st_size holds.
int64_t FileSize(const std::string& path) {
    struct stat info {};
    if (stat(path.c_str(), &info) != 0 || S_ISDIR(info.st_mode)) {
        return -1;
    }
    return info.st_size;
}

bool IsFolder(const std::string& path) {
    struct stat info {};
    return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// Compares device and inode, so two paths that reach one file through links, hard links or "./"
// count as the same. Gives false when either path cannot be stat'ed.
bool IsSameFile(const std::string& a, const std::string& b) {
    struct stat first {};
    struct stat second {};
    return stat(a.c_str(), &first) == 0 && stat(b.c_str(), &second) == 0 && first.st_dev == second.st_dev &&
           first.st_ino == second.st_ino;
}

std::optional<time_t> ModificationTime(const std::string& path) {
    struct stat info {};
    if (stat(path.c_str(), &info) != 0) {
        return std::nullopt;
    }
    return info.st_mtime;
}

// UTIME_OMIT leaves the access time as it is. The new time has whole seconds, and a link is
// followed to its target.
bool SetModificationTime(const std::string& path, time_t time) {
    const timespec times[2] = {{0, UTIME_OMIT}, {time, 0}};
    return utimensat(AT_FDCWD, path.c_str(), times, 0) == 0;
}

InputFile::~InputFile() {
    if (m_stream) {
        std::fclose(m_stream);
    }
}

// The FIFO guard is the same as in ReadRegularFile. After fdopen succeeds the stream owns fd, so
// the destructor's fclose closes it.
bool InputFile::Open(const std::string& path) {
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        return false;
    }
    struct stat info {};
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        close(fd);
        return false;
    }
    m_stream = fdopen(fd, "rb");
    if (!m_stream) {
        close(fd);
        return false;
    }
    m_size = info.st_size;
    return true;
}

namespace {

// Everything up to and including the last "/"; "./" for a bare name.
std::string FolderPart(const std::string& path) {
    // "shots/a.jpg" gives "shots/", and "a.jpg" gives "./".
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? "./" : path.substr(0, slash + 1);
}

// The file a chain of symbolic links ends at (which need not exist yet), or the path itself when
// it is no link; empty for a loop or a chain too long to follow.
std::string FollowLinks(std::string path) {
    // A readlink failure (no link, or no such file) ends the chain at that path, so a dangling
    // link gives its missing target. A relative target is taken from the link's own folder:
    // "out/x" pointing to "../y" gives "out/../y". A target of PATH_MAX bytes or more counts as
    // too long.
    for (int hop = 0; hop < 40; ++hop) {
        std::string target(PATH_MAX, '\0');
        const ssize_t n = readlink(path.c_str(), target.data(), target.size());
        if (n < 0) {
            return path;
        }
        if (static_cast<size_t>(n) >= target.size()) {
            return {};
        }
        target.resize(static_cast<size_t>(n));
        path = target.starts_with('/') ? target : FolderPart(path) + target;
    }
    return {};
}

// A short hidden name that fits every file system's name limit, whatever the target's length.
std::string TemporaryName() {
    // Each thread seeds its generator once. ".kivota-" plus six of 36 characters makes 14 bytes
    // and about 2.2 billion names.
    static thread_local std::mt19937 random{std::random_device{}()};
    constexpr std::string_view kCharacters = "abcdefghijklmnopqrstuvwxyz0123456789";
    std::string name = ".kivota-";
    for (int i = 0; i < 6; ++i) {
        name += kCharacters[random() % kCharacters.size()];
    }
    return name;
}

// linkat with AT_SYMLINK_FOLLOW through this path gives a name to a file opened with O_TMPFILE.
std::string DescriptorPath(int fd) {
    return "/proc/self/fd/" + std::to_string(fd);
}

}  // namespace

ReplacingFile::~ReplacingFile() {
    Discard();
}

// Calling it again first drops the previous temporary. A folder or other non-regular target keeps
// no mode; write access is checked with the effective ids.
bool ReplacingFile::Create(const std::string& target, Links links, Temporary temporary) {
    Discard();
    m_target = links == Links::Follow ? FollowLinks(target) : target;
    if (m_target.empty()) {
        errno = ELOOP;
        return false;
    }
    std::optional<mode_t> keptMode;
    struct stat existing {};
    if (lstat(m_target.c_str(), &existing) == 0 && S_ISREG(existing.st_mode)) {
        // Opening a write-protected file for writing would fail; so does replacing it.
        if (faccessat(AT_FDCWD, m_target.c_str(), W_OK, AT_EACCESS) != 0) {
            return false;
        }
        keptMode = existing.st_mode & 0777;
    }
    const std::string folder = FolderPart(m_target);
    // An unnamed file is tried only when asked for. When it fails (for example, on a file system
    // without O_TMPFILE) the code falls back to a named one.
    if (!(temporary == Temporary::Unnamed && OpenUnnamed(folder)) && !OpenNamed(folder)) {
        return false;
    }
    // A replaced file's permission bits pass on; a new file gets those of any new file (0666
    // less the umask).
    if (keptMode && fchmod(m_fd, *keptMode) != 0) {
        Discard();
        return false;
    }
    return true;
}

bool ReplacingFile::OpenUnnamed(const std::string& folder) {
    m_fd = open(folder.c_str(), O_WRONLY | O_TMPFILE | O_CLOEXEC, 0666);
    m_unnamed = m_fd >= 0;
    return m_unnamed;
}

// Only EEXIST leads to another name, up to 100 tries. The name is registered for removal on
// termination signals, and the slot returned is what later releases it.
bool ReplacingFile::OpenNamed(const std::string& folder) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string candidate = folder + TemporaryName();
        // O_EXCL and O_NOFOLLOW: a name planted by someone else, or a link, is never written through.
        m_fd = open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (m_fd >= 0) {
            m_signalSlot = RemoveOnTerminationSignal(candidate);
            m_temporary = std::move(candidate);
            return true;
        }
        if (errno != EEXIST) {
            return false;
        }
    }
    return false;
}

// Needed only when the target exists, because linkat never replaces a name. The unnamed file gets
// a temporary name, which Commit's rename then moves over the target.
bool ReplacingFile::LinkUnnamed(const std::string& folder) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string candidate = folder + TemporaryName();
        if (linkat(AT_FDCWD, DescriptorPath(m_fd).c_str(), AT_FDCWD, candidate.c_str(), AT_SYMLINK_FOLLOW) ==
            0) {
            m_signalSlot = RemoveOnTerminationSignal(candidate);
            m_temporary = std::move(candidate);
            return true;
        }
        if (errno != EEXIST) {
            return false;
        }
    }
    return false;
}

// Short writes resume where they stopped, and EINTR is retried. Empty input succeeds, while a
// missing file fails.
bool ReplacingFile::Write(std::string_view bytes) {
    if (m_fd < 0) {
        return false;
    }
    while (!bytes.empty()) {
        const ssize_t n = write(m_fd, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        bytes.remove_prefix(static_cast<size_t>(n));
    }
    return true;
}

// On success an unnamed file that got the target's name directly needs no rename. The other paths
// end in rename, which replaces the target in one step. On any failure Discard removes the
// temporary file.
bool ReplacingFile::Commit(Flush flush) {
    if (m_fd < 0) {
        return false;
    }
    bool ok = flush == Flush::No || fsync(m_fd) == 0;
    if (ok && m_unnamed) {
        // A name nothing has yet is given at once; an existing file is replaced through a
        // temporary name that lives only until the rename below.
        if (linkat(AT_FDCWD, DescriptorPath(m_fd).c_str(), AT_FDCWD, m_target.c_str(), AT_SYMLINK_FOLLOW) ==
            0) {
            CloseDescriptor();
            return true;
        }
        ok = errno == EEXIST && LinkUnnamed(FolderPart(m_target));
    }
    // close runs whatever ok holds, so the descriptor is always released, and a failing close also
    // fails the commit.
    ok = close(m_fd) == 0 && ok;
    m_fd = -1;
    // After the rename the temporary name is the target, so it must no longer be removed on a
    // signal.
    if (ok && rename(m_temporary.c_str(), m_target.c_str()) == 0) {
        KeepOnTerminationSignal(m_signalSlot);
        m_signalSlot = -1;
        m_temporary.clear();
        return true;
    }
    Discard();
    return false;
}

// Clearing m_unnamed keeps a later Commit from taking a stale descriptor for an unnamed file.
void ReplacingFile::CloseDescriptor() {
    if (m_fd >= 0) {
        close(m_fd);
        m_fd = -1;
    }
    m_unnamed = false;
}

// An unnamed file vanishes with its descriptor. Only a named temporary needs unlinking and
// releasing from the signal handler.
void ReplacingFile::Discard() {
    CloseDescriptor();
    if (!m_temporary.empty()) {
        unlink(m_temporary.c_str());
        KeepOnTerminationSignal(m_signalSlot);
        m_signalSlot = -1;
        m_temporary.clear();
    }
}
