/*
 * Maps countdown ids to callbacks, so that an expiry arriving after Remove finds no entry and does
 * nothing. Each entry holds either a repeating tick or a single call, and Elapsed tells them apart
 * by whether tick is set.
 */
#include "countdown_table.h"

#include <utility>

namespace tk {

CountdownId CountdownTable::AddTimer(TTimer& timer) {
  // Holds the timer by reference, so the countdown must be removed before the timer is destroyed.
  return Add({[&timer](CountdownId) { timer.Elapsed(); }, {}});
}

CountdownId CountdownTable::AddPeriodic(std::function<void(CountdownId)> tick) {
  return Add({std::move(tick), {}});
}

CountdownId CountdownTable::AddOneShot(std::function<void()> call) {
  return Add({{}, std::move(call)});
}

CountdownId CountdownTable::Add(Entry entry) {
  const CountdownId id = next_id_++;
  running_[id] = std::move(entry);
  return id;
}

bool CountdownTable::Remove(CountdownId id) { return running_.erase(id) != 0; }

void CountdownTable::Elapsed(CountdownId id, const std::function<void(CountdownId)>& ended) {
  const auto found = running_.find(id);
  if (found == running_.end()) return;
  if (found->second.tick) {
    // A copy: the tick may stop its own countdown, which destroys the entry.
    const std::function<void(CountdownId)> tick = found->second.tick;
    tick(id);
    return;
  }
  // Moved out and erased before it runs, so the call may add or remove countdowns freely; `ended`
  // has also run by then, even if the call throws.
  const std::function<void()> once = std::move(found->second.once);
  running_.erase(found);
  if (ended) ended(id);
  once();
}

std::vector<CountdownId> CountdownTable::Ids() const {
  std::vector<CountdownId> ids;
  for (const auto& [id, entry] : running_) ids.push_back(id);
  return ids;
}

}  // namespace tk
