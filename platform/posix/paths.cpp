#include "platform/paths.h"

#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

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
    const std::string beside = programFolder + name;
    return !programFolder.empty() && PathExists(beside) ? beside : std::string();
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
