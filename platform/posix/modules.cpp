#include "platform/modules.h"

#include <dlfcn.h>

#include <string>

namespace {

// The modules sit beside the library this code is part of.
std::string ModulePath(const char* file) {
    Dl_info info{};
    if (dladdr(reinterpret_cast<void*>(&ProgramModuleSymbol), &info) == 0 || !info.dli_fname) {
        return file;
    }
    const std::string self = info.dli_fname;
    const size_t slash = self.rfind('/');
    return slash == std::string::npos ? file : self.substr(0, slash + 1) + file;
}

}  // namespace

void* ProgramModuleSymbol(const char* file, const char* symbol) {
    // Loading a module that is already loaded only counts one more reference to it.
    void* handle = dlopen(ModulePath(file).c_str(), RTLD_NOW | RTLD_LOCAL);
    return handle ? dlsym(handle, symbol) : nullptr;
}
