/*
 * Calls the GUI module's entry function only on the first LoadGuiModule call and keeps the module
 * it returns; LoadedGuiModule only reads that result, null until loading.
 */
#include "platform/gui_module.h"

#include <atomic>
#include <mutex>

#include "platform/modules.h"

namespace {

std::atomic<const GuiModule*> g_module{nullptr};

const GuiModule* OpenModule() {
    const auto entry =
        reinterpret_cast<GuiModuleEntry>(ProgramModuleSymbol(kGuiModuleFile, kGuiModuleSymbol));
    return entry ? entry() : nullptr;
}

}  // namespace

const GuiModule* LoadGuiModule() {
    static std::once_flag once;
    std::call_once(once, [] { g_module = OpenModule(); });
    return g_module;
}

const GuiModule* LoadedGuiModule() {
    return g_module;
}
