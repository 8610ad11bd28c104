/*
 * When running as root, hands a scratch folder to fixed unprivileged ids and runs test code in a
 * forked child that drops to those ids; otherwise both stay with the current user.
 */
#include "tests/support/ordinary_user.h"

#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr uid_t kNobody = 65534;
constexpr gid_t kNoGroup = 65534;

}  // namespace

std::string OrdinaryUserFolder(const TempFolder& temp) {
    const std::string folder = temp / "user/";
    mkdir(folder.c_str(), 0755);
    if (geteuid() == 0) {
        // The scratch folder is private to root; the ordinary user must pass through it.
        chmod(temp.path().c_str(), 0711);
        [[maybe_unused]] const int changed = chown(folder.c_str(), kNobody, kNoGroup);
    }
    return folder;
}

bool RunAsOrdinaryUser(const std::function<bool()>& body) {
    const pid_t child = fork();
    if (child == 0) {
        // Groups are dropped before the user id, because after setuid the child could no longer
        // change them; exit 2 marks a failed drop.
        if (geteuid() == 0 && (setgroups(0, nullptr) != 0 || setgid(kNoGroup) != 0 || setuid(kNobody) != 0)) {
            _exit(2);
        }
        _exit(body() ? 0 : 1);
    }
    int status = 0;
    return child > 0 && waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}
