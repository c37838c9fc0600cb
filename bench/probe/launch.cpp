/*
 * Starts programs and times them from outside by the X events their windows cause: creation,
 * mapping, then screen damage until the visible area is painted. The waits on events share the
 * session's one queue, and an event that a wait reads without needing it is gone for later ones.
 * So a launch comes first, then following the icon or awaiting a size, and closing last.
 */
#include "launch.h"

#include <map>
#include <stdexcept>
#include <thread>

#include "proc_stats.h"

namespace {

// A window of one pixel is no frame to wait for: under Wine it is the task bar's window that
// owns the game's (win32_application_window).
bool OfOnePixel(const Rect& window) { return window.width <= 1 && window.height <= 1; }

}  // namespace

Launched LaunchAndAwaitFirstFrame(XSession& x, const std::vector<std::string>& argv,
                                  const std::string& log, Clock::duration timeout) {
  // Events left from earlier are dropped, and damage is watched before the process exists, so that
  // no early paint is missed.
  x.Discard();
  x.WatchScreenDamage(true);
  const std::uint64_t server_cpu_before = Total(SampleUsage(x.ServerPid())).cpu_ns;
  Launched launched{ChildProcess(argv, log)};
  const auto deadline = launched.process.StartedAt() + timeout;

  // Windows created since the start, by id, at their latest geometry. Only these can be the
  // program's; a window shown before the start belongs to someone else.
  std::map<Window, Rect> created;
  // Kept for each new window, since the main one is known only once it is mapped.
  std::map<Window, Clock::time_point> icon_seen;
  std::optional<PaintCoverage> coverage;
  while (auto stamped = x.Next(deadline)) {
    const XEvent& e = stamped->event;
    if (e.type == CreateNotify && e.xcreatewindow.parent == x.Root()) {
      const Window window = e.xcreatewindow.window;
      created[window] = {e.xcreatewindow.x, e.xcreatewindow.y, e.xcreatewindow.width,
                         e.xcreatewindow.height};
      // A program may write its icon before the probe watches: then the icon is already there.
      x.WatchProperties(window);
      // Watching comes before this look, so an icon written between the two is not lost; emplace
      // keeps the first time if its event follows as well.
      if (x.HasIcon(window)) icon_seen.emplace(window, Clock::now());
    } else if (e.type == PropertyNotify && created.contains(e.xproperty.window) &&
               x.IsIconWrite(e, e.xproperty.window)) {
      icon_seen.emplace(e.xproperty.window, stamped->at);
    } else if (e.type == ConfigureNotify && e.xconfigure.event == x.Root() &&
               created.contains(e.xconfigure.window)) {
      created[e.xconfigure.window] = {e.xconfigure.x, e.xconfigure.y, e.xconfigure.width,
                                      e.xconfigure.height};
    } else if (e.type == MapNotify && e.xmap.event == x.Root() && !coverage &&
               created.contains(e.xmap.window) && !OfOnePixel(created[e.xmap.window])) {
      launched.window = e.xmap.window;
      // The area is fixed at this first mapping, without what lies off the screen: of a window 139
      // wide at x = -39, at most 100 columns are awaited.
      coverage.emplace(Intersection(created[launched.window], x.Screen()));
    } else if (coverage && x.IsDamage(e)) {
      coverage->Paint(x.DamagedArea(e));
      if (coverage->Complete()) {
        launched.to_first_frame = stamped->at - launched.process.StartedAt();
        launched.cpu_to_first_frame_ns = Total(SampleUsage(launched.process.Pid())).cpu_ns;
        launched.server_cpu_to_first_frame_ns =
            Total(SampleUsage(x.ServerPid())).cpu_ns - server_cpu_before;
        break;
      }
    }
  }
  x.WatchScreenDamage(false);
  // The loop also ends at the deadline, with no window mapped or some pixels still unpainted.
  if (!coverage || !coverage->Complete())
    throw std::runtime_error(argv.at(0) + " showed no complete frame in time");
  if (x.PidOf(launched.window) != launched.process.Pid()) {
    throw std::runtime_error("the window mapped after starting " + argv.at(0) + " is not its own");
  }
  if (const auto icon = icon_seen.find(launched.window); icon != icon_seen.end())
    launched.to_icon = icon->second - launched.process.StartedAt();
  return launched;
}

void SleepUntil(Clock::time_point until) { std::this_thread::sleep_until(until); }

// Only the first icon write counts, yet reading goes on to the given moment.
void FollowIcon(XSession& x, Launched& launched, Clock::time_point until) {
  while (auto stamped = x.Next(until)) {
    if (!launched.to_icon && x.IsIconWrite(stamped->event, launched.window))
      launched.to_icon = stamped->at - launched.process.StartedAt();
  }
}

bool AwaitQuiet(pid_t pid, Clock::duration quiet, Clock::duration timeout,
                const std::function<void(Clock::time_point)>& wait_until) {
  constexpr std::uint64_t kQuietCpuNs = 1'000'000;
  const auto deadline = Clock::now() + timeout;
  auto since = Clock::now();
  std::uint64_t cpu_since = Total(SampleUsage(pid)).cpu_ns;
  while (Clock::now() < deadline) {
    wait_until(Clock::now() + quiet / 4);
    const std::uint64_t cpu = Total(SampleUsage(pid)).cpu_ns;
    if (cpu - cpu_since >= kQuietCpuNs) {
      since = Clock::now();
      cpu_since = cpu;
    } else if (Clock::now() - since >= quiet) {
      return true;
    }
  }
  return false;
}

// Counts only a size event still unread: a window that already has the size and sends no new event
// ends in the throw.
void AwaitSize(XSession& x, Window window, int width, int height, Clock::duration timeout) {
  const auto deadline = Clock::now() + timeout;
  while (auto stamped = x.Next(deadline)) {
    const XEvent& e = stamped->event;
    if (e.type == ConfigureNotify && e.xconfigure.window == window && e.xconfigure.width == width &&
        e.xconfigure.height == height) {
      return;
    }
  }
  throw std::runtime_error("a window did not take the size it was given");
}

void Close(XSession& x, Launched& launched) {
  // The process ends first; the server destroys its window on losing the connection, which can be
  // a little later.
  launched.process.End();
  const auto deadline = Clock::now() + std::chrono::seconds(5);
  while (auto stamped = x.Next(deadline)) {
    const XEvent& e = stamped->event;
    if (e.type == DestroyNotify && e.xdestroywindow.window == launched.window) return;
  }
  throw std::runtime_error("the server kept a window of an ended program");
}
