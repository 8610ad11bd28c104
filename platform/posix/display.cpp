/*
 * Tells whether the program would show its window through X11 and, if so, whether the X server
 * cannot be reached, by loading libxcb at run time and trying one connection. A missing library or
 * missing functions count as reachable, so only a connection that reports an error gives true.
 */
#include "platform/display.h"

#include <dlfcn.h>

#include <cstdlib>
#include <string_view>

namespace {

bool OpensOnX11() {
    const char* platform = std::getenv("QT_QPA_PLATFORM");
    // A set, non-empty QT_QPA_PLATFORM decides alone: "xcb" or "xcb:..." means X11, anything else
    // does not. Otherwise a non-empty WAYLAND_DISPLAY means Wayland, and no setting means X11.
    if (platform && *platform) {
        return std::string_view(platform).starts_with("xcb");
    }
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return !(wayland && *wayland);
}

}  // namespace

bool X11DisplayUnreachable() {
    if (!OpensOnX11()) {
        return false;
    }
    // The X library is loaded for this one question, so that a console run never pays for it.
    void* xcb = dlopen("libxcb.so.1", RTLD_NOW | RTLD_LOCAL);
    if (!xcb) {
        return false;
    }
    using Connect = void* (*)(const char*, int*);
    using HasError = int (*)(void*);
    using Disconnect = void (*)(void*);
    const auto connect = reinterpret_cast<Connect>(dlsym(xcb, "xcb_connect"));
    const auto hasError = reinterpret_cast<HasError>(dlsym(xcb, "xcb_connection_has_error"));
    const auto disconnect = reinterpret_cast<Disconnect>(dlsym(xcb, "xcb_disconnect"));
    bool unreachable = false;
    if (connect && hasError && disconnect) {
        // A null display name makes xcb use $DISPLAY. The connection is disconnected whether or
        // not it failed.
        void* connection = connect(nullptr, nullptr);
        unreachable = hasError(connection) != 0;
        disconnect(connection);
    }
    dlclose(xcb);
    return unreachable;
}
