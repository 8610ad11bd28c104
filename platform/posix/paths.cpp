#include "platform/paths.h"

#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

namespace {

// Position of the extension's dot, or npos when the name has no extension.
size_t ExtensionDot(std::string_view name) {
    for (size_t i = name.size(); i-- > 0;) {
        const char c = name[i];
        if (c == ' ' || c == '/') {
            return std::string_view::npos;
        }
        if (c == '.') {
            return (i == 0 || name[i - 1] == '/') ? std::string_view::npos : i;
        }
    }
    return std::string_view::npos;
}

// The installation's data folder for a program in `programFolder`: the build's path from the
// program folder to the data folder, with its leading "../" steps taken on the folder's text. The
// program folder comes from /proc/self/exe, which holds no links, so this names the same folder
// the system would reach.
std::string InstalledDataFolder(std::string_view programFolder) {
    std::string_view relative = KIVOTA_DATA_FROM_PROGRAM;
    while (relative.starts_with("../")) {
        relative.remove_prefix(3);
        programFolder.remove_suffix(1);
        const size_t slash = programFolder.rfind('/');
        if (slash == std::string_view::npos) {
            return {};
        }
        programFolder = programFolder.substr(0, slash + 1);
    }
    return std::string(programFolder) + std::string(relative);
}

}  // namespace

std::string UserConfigFolder() {
    // A relative XDG_CONFIG_HOME is invalid and ignored.
    if (const char* config = std::getenv("XDG_CONFIG_HOME"); config && *config == '/') {
        return config;
    }
    if (const char* home = std::getenv("HOME"); home && *home) {
        return std::string(home) + "/.config";
    }
    return {};
}

std::string ProgramFile() {
    std::string path(4096, '\0');
    const ssize_t n = readlink("/proc/self/exe", path.data(), path.size());
    if (n <= 0 || static_cast<size_t>(n) >= path.size()) {
        return {};
    }
    path.resize(static_cast<size_t>(n));
    return path;
}

std::string FindDataFile(const std::string& programFolder, const std::string& name) {
    if (programFolder.empty()) {
        return {};
    }
    if (const std::string beside = programFolder + name; PathExists(beside)) {
        return beside;
    }
    const std::string installed = InstalledDataFolder(programFolder);
    return !installed.empty() && PathExists(installed + name) ? installed + name : std::string();
}

std::string WorkingFolder() {
    std::string folder(256, '\0');
    while (!getcwd(folder.data(), folder.size())) {
        if (errno != ERANGE || folder.size() >= (1u << 20)) {
            return {};
        }
        folder.resize(folder.size() * 2);
    }
    folder.resize(folder.find('\0'));
    // Linux marks a working directory that is out of the process's reach with "(unreachable)".
    if (!folder.starts_with('/')) {
        return {};
    }
    return folder.ends_with('/') ? folder : folder + '/';
}

std::string AbsoluteFolder(const std::string& folder) {
    if (folder.starts_with('/')) {
        return folder;
    }
    const std::string working = WorkingFolder();
    if (working.empty()) {
        return {};
    }
    return working + (folder.starts_with("./") ? folder.substr(2) : folder);
}

bool PathExists(const std::string& path) {
    struct stat info {};
    // A trailing "/" would make lstat follow a link to a folder; look at the name itself.
    std::string name = path;
    while (name.size() > 1 && name.back() == '/') {
        name.pop_back();
    }
    return lstat(name.c_str(), &info) == 0;
}

bool CreateFolder(const std::string& path) {
    return mkdir(path.c_str(), 0755) == 0;
}

bool CreateFolderPath(const std::string& path) {
    for (size_t slash = path.find('/', 1); slash != std::string::npos; slash = path.find('/', slash + 1)) {
        const std::string level = path.substr(0, slash);
        if (!PathExists(level) && mkdir(level.c_str(), 0700) != 0) {
            return false;
        }
    }
    return PathExists(path) || mkdir(path.c_str(), 0700) == 0;
}

size_t MaxNameBytes() {
    return NAME_MAX;
}

size_t MaxPathBytes() {
    // PATH_MAX counts the terminating NUL.
    return PATH_MAX - 1;
}

std::string_view FileNameOf(std::string_view path) {
    const size_t slash = path.rfind('/');
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

std::string_view FolderOf(std::string_view path) {
    const size_t slash = path.rfind('/');
    return slash == std::string_view::npos ? std::string_view() : path.substr(0, slash + 1);
}

std::string StripExtension(std::string_view name) {
    const size_t dot = ExtensionDot(name);
    return std::string(dot == std::string_view::npos ? name : name.substr(0, dot));
}

std::string ExtensionOf(std::string_view name) {
    const size_t dot = ExtensionDot(name);
    return dot == std::string_view::npos ? std::string() : std::string(name.substr(dot + 1));
}
