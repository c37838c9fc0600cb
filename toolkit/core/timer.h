#pragma once

#include <cstdint>

#include "component.h"

namespace tk {

// A backend's handle for one running countdown; 0 means none.
using CountdownId = std::uint64_t;

// A periodic timer. A change of Enabled or Interval to a new value drops the running
// countdown and, when the timer is enabled with a non-zero interval and a handler, begins a
// new one of the full interval. Ticks of a dropped countdown never reach OnTimer: the
// backend's CountdownTable drops them.
class TTimer : public TComponent {
 public:
  ~TTimer() override;

  bool Enabled() const { return enabled_; }
  std::uint32_t Interval() const { return interval_; }
  // Both throw EOutOfResources "No timers available" when the backend refuses a countdown;
  // the new value is kept and the timer is left without one.
  void SetEnabled(bool enabled);
  void SetInterval(std::uint32_t interval);

  // The running countdown, 0 when there is none.
  CountdownId Countdown() const { return countdown_; }

  TNotifyEvent OnTimer;

  bool ApplyProperty(std::string_view name, const PropertyValue& value) override;
  void Loaded() override;

 private:
  // The running countdown ran out (CountdownTable::Elapsed).
  friend class CountdownTable;
  void Elapsed() { Raise(OnTimer); }
  void Restart();
  void Drop();

  bool enabled_ = true;
  std::uint32_t interval_ = 1000;
  CountdownId countdown_ = 0;
};

}  // namespace tk
