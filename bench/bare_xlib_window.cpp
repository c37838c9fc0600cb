// The floor for start-up: the least a program can do to put a window of the game's size on
// screen, one Xlib window filled on its first exposure.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <unistd.h>

#include <cstdio>

int main() {
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) {
    std::fprintf(stderr, "bare_xlib_window: cannot open the display\n");
    return 1;
  }
  const int screen = DefaultScreen(display);
  XSetWindowAttributes attributes{};
  attributes.background_pixmap = None;  // like a toolkit window: nothing is on screen until drawn
  attributes.event_mask = ExposureMask;
  const Window window =
      XCreateWindow(display, RootWindow(display, screen), 301, 160, 139, 353, 0, CopyFromParent,
                    InputOutput, CopyFromParent, CWBackPixmap | CWEventMask, &attributes);
  XStoreName(display, window, "Form1");
  const long pid = getpid();
  XChangeProperty(display, window, XInternAtom(display, "_NET_WM_PID", False), XA_CARDINAL, 32,
                  PropModeReplace, reinterpret_cast<const unsigned char*>(&pid), 1);
  const GC gc = XCreateGC(display, window, 0, nullptr);
  XSetForeground(display, gc, 0xefefef);
  XMapWindow(display, window);

  for (;;) {
    XEvent event;
    XNextEvent(display, &event);
    if (event.type == Expose && event.xexpose.count == 0) {
      XFillRectangle(display, window, gc, 0, 0, 139, 353);
      XFlush(display);
    }
  }
}
