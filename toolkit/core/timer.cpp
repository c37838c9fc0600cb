/*
 * Keeps at most one backend countdown in step with the timer's settings. The setters go through
 * Restart, while ApplyProperty only stores what a layout gives, so a loading timer is started
 * once, by Loaded, with its properties in place.
 */
#include "timer.h"

#include "application.h"
#include "backend.h"
#include "errors.h"

namespace tk {

TTimer::~TTimer() { Drop(); }

void TTimer::SetEnabled(bool enabled) {
  if (enabled == enabled_) return;
  enabled_ = enabled;
  Restart();
}

void TTimer::SetInterval(std::uint32_t interval) {
  if (interval == interval_) return;
  interval_ = interval;
  Restart();
}

void TTimer::Drop() {
  if (countdown_ == 0) return;
  if (TApplication* app = App()) app->GetBackend().StopCountdown(countdown_);
  countdown_ = 0;
}

void TTimer::Restart() {
  TApplication* app = App();
  if (Loading() || app == nullptr) return;
  // Comes before the checks below, so that disabling the timer, a zero interval or an ended
  // program also stops the countdown that was running.
  Drop();
  // An ended program starts nothing; on a page, what ran when it ended may still go on.
  if (app->Terminated()) return;
  if (!enabled_ || interval_ == 0 || !OnTimer) return;
  countdown_ = app->GetBackend().StartCountdown(*this, interval_);
  if (countdown_ == 0) throw EOutOfResources("No timers available");
}

bool TTimer::ApplyProperty(std::string_view name, const PropertyValue& value) {
  if (name == "Enabled") {
    enabled_ = value.Boolean();
  } else if (name == "Interval") {
    interval_ = value.Unsigned();
  } else if (name == "OnTimer") {
    OnTimer = value.Handler();
  } else {
    return false;
  }
  return true;
}

void TTimer::Loaded() {
  TComponent::Loaded();
  Restart();
}

}  // namespace tk
