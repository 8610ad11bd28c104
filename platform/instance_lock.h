#pragma once

#include <string>

// The single-instance lock: an exclusive flock on "$XDG_RUNTIME_DIR/<name>.lock", or without that
// variable on a file in "kivota-<user id>" below $TMPDIR or /tmp, a folder the program creates
// private to the user and checks is the user's own. Held until the process ends; the kernel drops it when the
// process dies, so a crash never blocks the next start.
class InstanceLock {
  public:
    InstanceLock() = default;
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;
    ~InstanceLock();

    enum class Result { Acquired, HeldByAnotherCopy, Failed };
    // Failed when the lock file cannot be opened or locked; Problem() then says why.
    Result Acquire(const std::string& name);
    const std::string& Problem() const { return m_problem; }

  private:
    Result Fail(const std::string& what);

    int m_fd = -1;
    std::string m_problem;
};
