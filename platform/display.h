#pragma once

// True when the window program would open on X11 (QT_QPA_PLATFORM "xcb", or neither it nor
// WAYLAND_DISPLAY set) and the X server named by DISPLAY cannot be reached or refuses the
// connection. Qt ends the process when it cannot connect, so the program asks first. False when
// the X library itself is not installed: Qt then reports what is missing.
bool X11DisplayUnreachable();
