#include "platform/instance_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace {

// Without a runtime folder the lock lives in the shared temporary folder, inside a folder of the
// user's own: created private, and refused when someone else made it first or opened it to others.
std::string PrivateFolder(std::string& problem) {
    const char* shared = std::getenv("TMPDIR");
    const std::string base = shared && *shared == '/' ? shared : "/tmp";
    const std::string folder = base + "/kivota-" + std::to_string(getuid());
    if (mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
        problem = folder + ": " + std::strerror(errno);
        return {};
    }
    struct stat info {};
    if (lstat(folder.c_str(), &info) != 0) {
        problem = folder + ": " + std::strerror(errno);
        return {};
    }
    if (!S_ISDIR(info.st_mode) || info.st_uid != getuid() || (info.st_mode & 077) != 0) {
        problem = folder + " is not a folder private to this user";
        return {};
    }
    return folder;
}

}  // namespace

InstanceLock::~InstanceLock() {
    if (m_fd >= 0) {
        close(m_fd);
    }
}

InstanceLock::Result InstanceLock::Fail(const std::string& what) {
    m_problem = what;
    if (m_fd >= 0) {
        close(m_fd);
        m_fd = -1;
    }
    return Result::Failed;
}

InstanceLock::Result InstanceLock::Acquire(const std::string& name) {
    std::string folder;
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime && *runtime == '/') {
        folder = runtime;
    } else {
        std::string problem;
        folder = PrivateFolder(problem);
        if (folder.empty()) {
            return Fail(problem);
        }
    }
    const std::string path = folder + "/" + name + ".lock";
    // O_NOFOLLOW: a link planted in the lock's place is refused, never followed.
    m_fd = open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600);
    if (m_fd < 0) {
        return Fail(path + ": " + std::strerror(errno));
    }
    struct stat info {};
    if (fstat(m_fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        return Fail(path + " is not a regular file");
    }
    if (flock(m_fd, LOCK_EX | LOCK_NB) != 0) {
        if (errno == EWOULDBLOCK) {
            close(m_fd);
            m_fd = -1;
            return Result::HeldByAnotherCopy;
        }
        return Fail(path + ": " + std::strerror(errno));
    }
    return Result::Acquired;
}
