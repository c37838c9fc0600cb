/*
 * Holds one connection to the X server and turns what arrives on it into events stamped with the
 * monotonic clock as they are read. The constructor selects input releases and changes to
 * top-level windows, and the watch methods add screen damage or one window's events. Next() hands
 * all of these out in order, and the predicates tell a caller which kind it holds. The queries are
 * round trips on the same connection: events that arrive during one wait in Xlib's queue and get
 * their stamp only at the next read, so accurate times need steady reading.
 */
#include "x_session.h"

#include <X11/Xatom.h>
#include <X11/extensions/XInput2.h>
#include <X11/extensions/Xdamage.h>
#include <poll.h>
#include <sys/socket.h>

#include <stdexcept>

namespace {

// Windows come and go under the probe: a request about one already gone is not a failure.
int IgnoreErrors(Display*, XErrorEvent*) { return 0; }

}  // namespace

XSession::XSession() : display_(XOpenDisplay(nullptr)) {
  if (display_ == nullptr) throw std::runtime_error("cannot open the display");
  // Xlib's default handler would end the process on the first request about a vanished window. The
  // handler is process-wide, not per connection.
  XSetErrorHandler(IgnoreErrors);
  root_ = DefaultRootWindow(display_);

  int damage_error_base = 0;
  if (!XDamageQueryExtension(display_, &damage_event_base_, &damage_error_base)) {
    throw std::runtime_error("the X server has no Damage extension");
  }
  int input_event = 0;
  int input_error = 0;
  int major = 2;
  int minor = 2;  // from 2.1 on, raw events reach us even while another client holds a grab
  if (!XQueryExtension(display_, "XInputExtension", &input_opcode_, &input_event, &input_error) ||
      XIQueryVersion(display_, &major, &minor) != Success) {
    throw std::runtime_error("the X server has no XInput 2");
  }
  unsigned char mask_bits[XIMaskLen(XI_LASTEVENT)] = {};
  XISetMask(mask_bits, XI_RawButtonRelease);
  XISetMask(mask_bits, XI_RawKeyRelease);
  XIEventMask mask{XIAllMasterDevices, sizeof(mask_bits), mask_bits};
  // Raw events are delivered only to selections on a root window.
  XISelectEvents(display_, root_, &mask, 1);
  XSelectInput(display_, root_, SubstructureNotifyMask);
  icon_ = XInternAtom(display_, "_NET_WM_ICON", False);
  ucred server{};
  socklen_t length = sizeof server;
  // Over a Unix socket the kernel names the process at the other end; a TCP connection gives no
  // usable pid and ends up in the throw.
  if (getsockopt(ConnectionNumber(display_), SOL_SOCKET, SO_PEERCRED, &server, &length) != 0 ||
      server.pid <= 0) {
    throw std::runtime_error("the X server is not a local process");
  }
  server_pid_ = server.pid;
  // The round trip ensures the selections are in force before the constructor returns, so a window
  // created afterwards is reported.
  XSync(display_, False);
}

XSession::~XSession() { XCloseDisplay(display_); }

Rect XSession::Screen() const {
  const int screen = DefaultScreen(display_);
  return {0, 0, DisplayWidth(display_, screen), DisplayHeight(display_, screen)};
}

std::optional<StampedEvent> XSession::Next(Clock::time_point deadline) {
  while (read_.empty()) {
    // Flushes pending requests before the wait, including a selection that was not synced. Events
    // already queued are returned even when the deadline has passed.
    if (XEventsQueued(display_, QueuedAfterFlush) == 0) {
      const auto left = deadline - Clock::now();
      if (left <= Clock::duration::zero()) return std::nullopt;
      const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(left).count();
      // ppoll takes nanoseconds, so the wait is not rounded to milliseconds: 1.5 s left becomes 1
      // s and 500,000,000 ns.
      const timespec wait{static_cast<time_t>(ns / 1'000'000'000),
                          static_cast<long>(ns % 1'000'000'000)};
      pollfd connection{ConnectionNumber(display_), POLLIN, 0};
      ppoll(&connection, 1, &wait, nullptr);
      // A timeout, a signal or data that holds no event all come back here; the loop then checks
      // the deadline again.
      if (XEventsQueued(display_, QueuedAfterReading) == 0) continue;
    }
    // One stamp serves the whole batch, taken before unpacking, so later events in it do not look
    // later than they were read.
    const auto at = Clock::now();
    while (XEventsQueued(display_, QueuedAlready) > 0) {
      StampedEvent stamped{{}, at};
      XNextEvent(display_, &stamped.event);
      read_.push_back(stamped);
    }
  }
  StampedEvent next = read_.front();
  read_.pop_front();
  return next;
}

void XSession::Discard() {
  // Waits for the server to handle all earlier requests, then drops the queued events, theirs
  // included; read_ holds those already stamped and needs its own clearing.
  XSync(display_, True);
  read_.clear();
}

void XSession::WatchScreenDamage(bool on) {
  if (on && screen_damage_ == 0) {
    screen_damage_ = XDamageCreate(display_, root_, XDamageReportRawRectangles);
  } else if (!on && screen_damage_ != 0) {
    XDamageDestroy(display_, screen_damage_);
    screen_damage_ = 0;
  }
  XSync(display_, False);
}

void XSession::WatchStructure(Window window) {
  // XSelectInput replaces this client's mask on the window: following this with WatchProperties()
  // on the same window ends the structure events.
  XSelectInput(display_, window, StructureNotifyMask);
  XSync(display_, False);
}

void XSession::WatchProperties(Window window) {
  XSelectInput(display_, window, PropertyChangeMask);
}

bool XSession::IsDamage(const XEvent& event) const {
  return event.type == damage_event_base_ + XDamageNotify;
}

Rect XSession::DamagedArea(const XEvent& event) const {
  const auto& damage = reinterpret_cast<const XDamageNotifyEvent&>(event);
  return {damage.area.x, damage.area.y, damage.area.width, damage.area.height};
}

bool XSession::IsRelease(const XEvent& event) const {
  // These cookie fields are filled in without XGetEventData, so no event data has to be fetched or
  // freed.
  return event.xcookie.type == GenericEvent && event.xcookie.extension == input_opcode_ &&
         (event.xcookie.evtype == XI_RawButtonRelease || event.xcookie.evtype == XI_RawKeyRelease);
}

bool XSession::IsIconWrite(const XEvent& event, Window window) const {
  return event.type == PropertyNotify && event.xproperty.window == window &&
         event.xproperty.atom == icon_ && event.xproperty.state == PropertyNewValue;
}

bool XSession::HasIcon(Window window) const {
  Atom type = None;
  int format = 0;
  unsigned long count = 0;
  unsigned long after = 0;
  unsigned char* data = nullptr;
  // Asks for zero length: the reply still carries the type, which is None when the property does
  // not exist, without copying the picture.
  const bool read = XGetWindowProperty(display_, window, icon_, 0, 0, False, AnyPropertyType, &type,
                                       &format, &count, &after, &data) == Success;
  if (data != nullptr) XFree(data);
  return read && type != None;
}

std::vector<Window> XSession::ChildrenOf(Window window) const {
  Window root = 0;
  Window parent = 0;
  Window* children = nullptr;
  unsigned count = 0;
  if (!XQueryTree(display_, window, &root, &parent, &children, &count)) return {};
  std::vector<Window> result(children, children + count);
  if (children != nullptr) XFree(children);
  return result;
}

std::optional<Rect> XSession::GeometryOf(Window window) const {
  Window root = 0;
  int x = 0;
  int y = 0;
  unsigned width = 0;
  unsigned height = 0;
  unsigned border = 0;
  unsigned depth = 0;
  // The position is relative to the parent window and the size leaves out the border.
  if (!XGetGeometry(display_, window, &root, &x, &y, &width, &height, &border, &depth))
    return std::nullopt;
  return Rect{x, y, static_cast<int>(width), static_cast<int>(height)};
}

std::optional<pid_t> XSession::PidOf(Window window) const {
  Atom type = 0;
  int format = 0;
  unsigned long count = 0;
  unsigned long after = 0;
  unsigned char* data = nullptr;
  const Atom pid_atom = XInternAtom(display_, "_NET_WM_PID", False);
  if (XGetWindowProperty(display_, window, pid_atom, 0, 1, False, XA_CARDINAL, &type, &format,
                         &count, &after, &data) != Success) {
    return std::nullopt;
  }
  std::optional<pid_t> pid;
  // Xlib returns format 32 items as longs, even where a long has 64 bits. A missing property has
  // format 0 and leaves the pid empty.
  if (data != nullptr && format == 32 && count == 1)
    pid = static_cast<pid_t>(*reinterpret_cast<long*>(data));
  if (data != nullptr) XFree(data);
  return pid;
}
