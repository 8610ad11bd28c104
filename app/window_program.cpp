/*
 * Sends the window program and the command line's window commands to the GUI module, but only when
 * a display is found. Each Start function asks WindowModule, which checks the environment before
 * loading the module. When there is no display, or the module cannot be loaded, one line goes to
 * standard error and the call does nothing more.
 */
#include "app/window_program.h"

#include <cstdio>
#include <cstdlib>

#include "platform/display.h"
#include "platform/gui_module.h"

namespace {

bool HasDisplay() {
    // The first variable that is set and not empty decides alone, so the later variables are never
    // read. A set variable still counts as no display when X11DisplayUnreachable reports true.
    for (const char* variable : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) {
        if (const char* value = std::getenv(variable); value && *value) {
            return !X11DisplayUnreachable();
        }
    }
    return false;
}

// The GUI module when there is a display to show windows on; otherwise says why there is none.
const GuiModule* WindowModule() {
    if (!HasDisplay()) {
        std::fprintf(stderr,
                     "kivota: no display for the window program (set DISPLAY or WAYLAND_DISPLAY); "
                     "kivota -h lists the command-line switches\n");
        return nullptr;
    }
    const GuiModule* module = LoadGuiModule();
    if (!module) {
        std::fprintf(stderr, "kivota: the window program's library (libkivota_gui.so) cannot be loaded\n");
    }
    return module;
}

}  // namespace

void StartWindowProgram(ProcessRecords& process) {
    if (const GuiModule* module = WindowModule()) {
        module->runWindowProgram(process);
    }
}

void StartUninstallNotice(ProcessRecords& process) {
    if (const GuiModule* module = WindowModule()) {
        module->showUninstallNotice(process);
    }
}

void StartWindowCapture(ProcessRecords& process, const std::string& folder) {
    if (const GuiModule* module = WindowModule()) {
        module->captureMainWindow(process, folder);
    }
}
