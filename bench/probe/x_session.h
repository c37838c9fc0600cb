#pragma once

#include <X11/Xlib.h>
#include <sys/types.h>

#include <deque>
#include <optional>
#include <vector>

#include "paint_coverage.h"
#include "probe_clock.h"

// An X event with the moment the probe read it off the connection.
struct StampedEvent {
  XEvent event;
  Clock::time_point at;
};

// The probe's own connection to the display the programs run on. It sees what any client
// sees: the window tree, structure events, damage to the screen and raw input events.
class XSession {
 public:
  // Opens $DISPLAY; throws when it cannot, or when the server lacks Damage or XInput 2.
  XSession();
  ~XSession();
  XSession(const XSession&) = delete;
  XSession& operator=(const XSession&) = delete;

  Display* Raw() const { return display_; }
  Window Root() const { return root_; }
  Rect Screen() const;

  // The next event, once read and no later than `deadline`; nothing if none came by then.
  std::optional<StampedEvent> Next(Clock::time_point deadline);
  // Drops every event the server has sent so far.
  void Discard();

  // While on, every drawing anywhere on the screen is reported as a damage event.
  void WatchScreenDamage(bool on);
  // Structure events (configure, map, destroy) of one window.
  void WatchStructure(Window window);
  // Property events of one window; takes effect with the next request that waits for the
  // server.
  void WatchProperties(Window window);

  bool IsDamage(const XEvent& event) const;
  Rect DamagedArea(const XEvent& event) const;
  // A mouse button or a key went up; raw events reach every client that asks, whoever the
  // target.
  bool IsRelease(const XEvent& event) const;
  // `window`'s icon (_NET_WM_ICON) was written.
  bool IsIconWrite(const XEvent& event, Window window) const;
  bool HasIcon(Window window) const;

  std::vector<Window> ChildrenOf(Window window) const;
  // Position relative to the parent, and size; nothing once the window is gone.
  std::optional<Rect> GeometryOf(Window window) const;
  std::optional<pid_t> PidOf(Window window) const;
  // The X server's own process, the other end of the connection.
  pid_t ServerPid() const { return server_pid_; }

 private:
  Display* display_;
  Window root_;
  int damage_event_base_ = 0;
  int input_opcode_ = 0;
  Atom icon_ = 0;
  pid_t server_pid_ = 0;
  unsigned long screen_damage_ = 0;
  std::deque<StampedEvent> read_;
};
