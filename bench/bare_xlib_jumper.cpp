// The floor for the click's latency: a bare Xlib window whose one child window, of the game's
// target's size, jumps when the mouse button is released on it, with one request and no
// thread, toolkit or drawing of its own.
// Usage: bare_xlib_jumper LEFT TOP
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <random>

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: bare_xlib_jumper LEFT TOP\n");
    return 2;
  }
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) {
    std::fprintf(stderr, "bare_xlib_jumper: cannot open the display\n");
    return 1;
  }
  const int screen = DefaultScreen(display);
  XSetWindowAttributes attributes{};
  attributes.background_pixel = 0xefefef;
  const Window window = XCreateWindow(display, RootWindow(display, screen), std::atoi(argv[1]),
                                      std::atoi(argv[2]), 120, 120, 0, CopyFromParent, InputOutput,
                                      CopyFromParent, CWBackPixel, &attributes);
  const long pid = getpid();
  XChangeProperty(display, window, XInternAtom(display, "_NET_WM_PID", False), XA_CARDINAL, 32,
                  PropModeReplace, reinterpret_cast<const unsigned char*>(&pid), 1);
  attributes.background_pixel = 0x00ffff;
  attributes.event_mask = ButtonPressMask | ButtonReleaseMask;
  const Window jumper = XCreateWindow(display, window, 0, 0, 24, 23, 0, CopyFromParent, InputOutput,
                                      CopyFromParent, CWBackPixel | CWEventMask, &attributes);
  XMapWindow(display, jumper);
  XMapWindow(display, window);

  std::minstd_rand random(static_cast<unsigned>(pid));
  for (;;) {
    XEvent event;
    XNextEvent(display, &event);
    if (event.type == ButtonRelease) {
      XMoveWindow(display, jumper, static_cast<int>(random() % 96),
                  static_cast<int>(random() % 97));
      XFlush(display);
    }
  }
}
