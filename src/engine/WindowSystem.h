#pragma once
// What the window system itself says about a window, where SDL's own record may be stale.
// Without a window manager (a bare X server, a kiosk) nobody honours a fullscreen request, yet
// SDL takes the window to be the display's size; and a size it never heard back about stays
// wrong until the next resize. The window checks these against the truth. On platforms with
// nothing to ask, the answers are SDL's.
#include <string>

struct SDL_Window;

namespace bh {

// The window's size in screen points as the window system has it; false when it cannot tell.
bool windowSystemSize(SDL_Window* window, int* width, int* height);
// Whether a window manager looks after the window (on X11: one that announces itself on the
// root window). True where the question does not arise.
bool hasWindowManager(SDL_Window* window);
// Whether the window system leaves OpenGL no way to a graphics card, so any OpenGL there is
// drawn in software (on X11: a server without DRI2, DRI3 or NVIDIA's GLX, such as Xvfb, a VNC
// server or a forwarded display). `why` says what was seen. False where it cannot tell.
bool openGlIsSoftwareOnly(SDL_Window* window, std::string* why);
// Whether an OpenGL renderer string names a software rasterizer (llvmpipe, softpipe,
// SwiftShader, ...).
bool isSoftwareGlRenderer(const std::string& glRenderer);

}  // namespace bh
