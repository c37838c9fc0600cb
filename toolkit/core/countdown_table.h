#pragma once

#include <functional>
#include <map>
#include <vector>

#include "timer.h"

namespace tk {

// The countdowns a backend is running, by the ids it hands out, and what each calls when it
// runs out: a timer's tick, another periodic call, or a one-shot's call. A backend keeps its
// platform's timers by these ids and reports each expiry here. An expiry that the platform
// still delivers after its countdown was stopped (queued before the stop) finds no entry and
// is dropped: this is the one place that drops them, so a stopped timer, which may be gone,
// never ticks.
class CountdownTable {
 public:
  // The entry of a new countdown; ids are never reused, and never 0.
  CountdownId AddTimer(TTimer& timer);
  CountdownId AddPeriodic(std::function<void(CountdownId)> tick);
  CountdownId AddOneShot(std::function<void()> call);
  // Forgets `id`; false when it was not running (stopped already, or a one-shot that ran).
  bool Remove(CountdownId id);
  void Clear() { running_.clear(); }

  // Countdown `id` ran out. A periodic one ticks (a timer through the dispatch point) and may
  // stop itself meanwhile; a one-shot leaves the table, then `ended(id)` lets the backend free
  // its platform timer, then its call runs. Nothing happens for an id that is not running.
  void Elapsed(CountdownId id, const std::function<void(CountdownId)>& ended = nullptr);

  bool Running(CountdownId id) const { return running_.contains(id); }
  std::vector<CountdownId> Ids() const;

 private:
  struct Entry {
    std::function<void(CountdownId)> tick;  // empty for a one-shot
    std::function<void()> once;
  };
  CountdownId Add(Entry entry);

  std::map<CountdownId, Entry> running_;
  CountdownId next_id_ = 1;
};

}  // namespace tk
