/*
 * Launches programs in rounds, collects the figures of each start and writes them with their
 * medians as JSON. MeasureStartup takes one program at a time through its first frame, the wait
 * for quiet, the memory reading and the close, so the measured programs don't run side by side.
 * WriteStartup relies on a program's vectors being parallel: index i is the same round in each.
 */
#include "startup_probe.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <stdexcept>

#include "launch.h"
#include "proc_stats.h"
#include "stats.h"

std::vector<StartupSamples> MeasureStartup(XSession& x, const std::vector<NamedProgram>& programs,
                                           int rounds, const std::string& log) {
  std::vector<StartupSamples> samples;
  for (const NamedProgram& program : programs)
    samples.push_back({program.name, {}, {}, {}, {}, {}});
  for (int round = 0; round <= rounds; ++round) {
    // Each program goes first in turn, so none always meets the caches as another left them.
    for (std::size_t i = 0; i < programs.size(); ++i) {
      // With three programs, round 1 runs them in the order 1, 2, 0 and round 2 in the order 2, 0,
      // 1.
      const std::size_t which = (i + static_cast<std::size_t>(round)) % programs.size();
      Launched launched =
          LaunchAndAwaitFirstFrame(x, {programs[which].path}, log, std::chrono::seconds(10));
      // Handed to the wait for quiet, so that an icon that arrives after the first frame can still
      // be recorded in `launched`.
      const auto follow_icon = [&](Clock::time_point until) { FollowIcon(x, launched, until); };
      if (!AwaitQuiet(launched.process.Pid(), std::chrono::milliseconds(150),
                      std::chrono::seconds(5), follow_icon)) {
        throw std::runtime_error(programs[which].name + " did not go quiet after start-up");
      }
      // Must come before Close, while the process still has its memory figures in /proc.
      const Memory memory = SampleMemory(launched.process.Pid());
      Close(x, launched);
      // The warming round is dropped only here, after a full start and close, so it does the same
      // work as a measured one.
      if (round == 0) continue;
      samples[which].first_frame_ms.push_back(Milliseconds(launched.to_first_frame));
      // A missing icon is stored as NaN rather than left out, which keeps icon_ms in step with
      // first_frame_ms.
      samples[which].icon_ms.push_back(launched.to_icon ? Milliseconds(*launched.to_icon)
                                                        : std::numeric_limits<double>::quiet_NaN());
      samples[which].peak_rss_kib.push_back(static_cast<double>(memory.peak_kib));
      samples[which].cpu_ms.push_back(static_cast<double>(launched.cpu_to_first_frame_ns) / 1e6);
      samples[which].server_cpu_ms.push_back(
          static_cast<double>(launched.server_cpu_to_first_frame_ns) / 1e6);
    }
  }
  return samples;
}

void WriteStartup(JsonWriter& json, const std::vector<StartupSamples>& samples) {
  json.BeginObject();
  for (const StartupSamples& program : samples) {
    json.Key(program.name);
    json.BeginObject();
    json.Field("first_frame_ms", program.first_frame_ms);
    // NearestRank throws on an empty sample, so each program needs at least one measured round.
    json.Field("first_frame_median_ms", NearestRank(program.first_frame_ms, 50));
    json.Field("icon_ms", program.icon_ms);
    std::vector<double> with_icon;
    std::int64_t icon_by_first_frame = 0;
    for (std::size_t i = 0; i < program.icon_ms.size(); ++i) {
      if (std::isnan(program.icon_ms[i])) continue;
      with_icon.push_back(program.icon_ms[i]);
      // An icon at 80 ms with the first frame at 95 ms counts; so does a tie.
      if (program.icon_ms[i] <= program.first_frame_ms[i]) ++icon_by_first_frame;
    }
    json.Field("rounds_with_icon", static_cast<std::int64_t>(with_icon.size()));
    json.Field("rounds_with_icon_by_first_frame", icon_by_first_frame);
    // The median covers only the rounds with an icon, and the field is absent when there were
    // none.
    if (!with_icon.empty()) json.Field("icon_median_ms", NearestRank(with_icon, 50));
    json.Field("peak_rss_kib", program.peak_rss_kib);
    json.Field("peak_rss_median_kib", NearestRank(program.peak_rss_kib, 50));
    json.Field("cpu_ms", program.cpu_ms);
    json.Field("cpu_median_ms", NearestRank(program.cpu_ms, 50));
    json.Field("server_cpu_ms", program.server_cpu_ms);
    json.Field("server_cpu_median_ms", NearestRank(program.server_cpu_ms, 50));
    json.EndObject();
  }
  json.EndObject();
}
