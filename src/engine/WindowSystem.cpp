/*
 * Answers questions about a window by going past SDL to the X server, using the display and window
 * handles SDL hands out. Each X11 query fetches those handles first and falls back to a fixed
 * answer when SDL runs on another video driver. Builds without X11 support have just these
 * fallbacks. The renderer name test stands apart: it needs no window and works on the string
 * alone.
 */
#include "engine/WindowSystem.h"

#include <SDL.h>
#include <SDL_syswm.h>

#include <algorithm>
#include <cctype>

namespace bh {

#if defined(SDL_VIDEO_DRIVER_X11) && defined(BRICKHOP_HAVE_X11)
namespace {
bool x11(SDL_Window* window, Display** display, ::Window* xwindow) {
  SDL_SysWMinfo info;
  // SDL reads this version to learn which struct layout the caller was built with, so it must be
  // set before the query.
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return false;
  *display = info.info.x11.display;
  *xwindow = info.info.x11.window;
  return *display != nullptr;
}

// The window a window manager names in _NET_SUPPORTING_WM_CHECK on `on`, or 0.
::Window checkWindow(Display* display, ::Window on, Atom check) {
  Atom type = 0;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  ::Window found = 0;
  // Xlib hands back format 32 items as C longs, which is why the data can be read as a ::Window
  // even where a long has 64 bits.
  if (XGetWindowProperty(display, on, check, 0, 1, False, XA_WINDOW, &type, &format, &count, &after, &data) ==
          Success &&
      type == XA_WINDOW && format == 32 && count == 1 && data)
    found = *reinterpret_cast<::Window*>(data);
  if (data) XFree(data);
  return found;
}
}  // namespace

bool windowSystemSize(SDL_Window* window, int* width, int* height) {
  Display* display = nullptr;
  ::Window xwindow = 0;
  if (!x11(window, &display, &xwindow)) return false;
  XWindowAttributes attrs;
  // The outputs are written only after this succeeds, so on false the caller's values stay as they
  // were.
  if (!XGetWindowAttributes(display, xwindow, &attrs)) return false;
  *width = attrs.width;
  *height = attrs.height;
  return true;
}

bool hasWindowManager(SDL_Window* window) {
  Display* display = nullptr;
  ::Window xwindow = 0;
  if (!x11(window, &display, &xwindow)) return true;
  // True means look up without creating: None says no client has ever interned the name on this
  // server, so no manager can have announced itself.
  Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", True);
  if (check == None) return false;
  // A manager that quit may leave the property behind; its window then no longer names itself.
  ::Window wm = checkWindow(display, DefaultRootWindow(display), check);
  return wm != 0 && checkWindow(display, wm, check) == wm;
}

bool openGlIsSoftwareOnly(SDL_Window* window, std::string* why) {
  Display* display = nullptr;
  ::Window xwindow = 0;
  if (!x11(window, &display, &xwindow)) return false;
  int opcode = 0, event = 0, error = 0;
  // One extension is enough to answer false, and `why` is then left untouched.
  for (const char* direct : {"DRI3", "DRI2", "NV-GLX"})
    if (XQueryExtension(display, direct, &opcode, &event, &error)) return false;
  if (why) *why = "the X server offers no direct rendering (no DRI2, DRI3 nor NV-GLX), so OpenGL would draw in software";
  return true;
}
#else
bool windowSystemSize(SDL_Window*, int*, int*) { return false; }
bool hasWindowManager(SDL_Window*) { return true; }
bool openGlIsSoftwareOnly(SDL_Window*, std::string*) { return false; }
#endif

bool isSoftwareGlRenderer(const std::string& glRenderer) {
  std::string s = glRenderer;
  // Names in the list below must be lower case to match: "SwiftShader" is searched as
  // "swiftshader". The unsigned char parameter keeps negative chars out of tolower, where they are
  // undefined.
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return char(std::tolower(c)); });
  for (const char* name : {"llvmpipe", "softpipe", "swiftshader", "software rasterizer", "swrast",
                           "microsoft basic render"})
    if (s.find(name) != std::string::npos) return true;
  return false;
}

}  // namespace bh
