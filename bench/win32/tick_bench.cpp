// Measures how far each tick of a periodic timer on the GUI thread lands from its due time
// under this Windows (or Wine): for each tick source, at the ladder's fastest and slowest
// rungs, for a fixed span each, with a MessageBoxW open through the middle third of the span,
// opened from a tick's handler as the game's error report can be.
//
//   win32_tick_bench OUT_JSON [--seconds N] [--sources NAME,...]
//
// Sources: see tick_sources.h. Due times count from the moment the timer is armed.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "tick_runs.h"
#include "tick_sources.h"

namespace {

constexpr std::uint32_t kIntervalsMs[] = {600, 3000};

// One source at one interval: ticks for `seconds`, the box open from a third to two thirds.
class Measurement {
 public:
  Measurement(TickSource& source, std::uint32_t interval_ms, double seconds)
      : source_(source), interval_ms_(interval_ms), span_ms_(seconds * 1000) {}

  // False when the source had no timer.
  bool Run(std::vector<Tick>& ticks) {
    if (!source_.Start(
            interval_ms_, [this] { OnTick(); }, [this] { start_ms_ = NowMs(); }))
      return false;
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
      TranslateMessage(&message);
      DispatchMessageW(&message);
    }
    source_.Stop();
    ticks = std::move(ticks_);
    return true;
  }

 private:
  void OnTick() {
    const double at = NowMs() - start_ms_;
    ticks_.push_back({at, in_box_});
    if (!box_done_ && !in_box_ && at >= span_ms_ / 3) {
      in_box_ = true;
      MessageBoxW(nullptr, L"Ticks go on while this box is open.", L"win32_tick_bench",
                  MB_OK | MB_ICONERROR);
      in_box_ = false;
      box_done_ = true;
    } else if (in_box_ && at >= span_ms_ * 2 / 3) {
      if (HWND box = FindMessageBox()) EndDialog(box, IDOK);
    } else if (!in_box_ && at >= span_ms_) {
      PostQuitMessage(0);
    }
  }

  TickSource& source_;
  const std::uint32_t interval_ms_;
  const double span_ms_;
  double start_ms_ = 0;
  bool in_box_ = false;
  bool box_done_ = false;
  std::vector<Tick> ticks_;
};

std::vector<std::string> Split(const std::string& list) {
  std::vector<std::string> names;
  std::stringstream in(list);
  for (std::string name; std::getline(in, name, ',');) names.push_back(name);
  return names;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2 || argc % 2 != 0) {
    std::fprintf(stderr, "usage: win32_tick_bench OUT_JSON [--seconds N] [--sources A,B]\n");
    return 2;
  }
  double seconds = 60;
  std::vector<std::string> sources = {"settimer", "waitable", "countdowns"};
  for (int i = 2; i + 1 < argc; i += 2) {
    const std::string option = argv[i];
    if (option == "--seconds") {
      seconds = std::atof(argv[i + 1]);
    } else if (option == "--sources") {
      sources = Split(argv[i + 1]);
    } else {
      std::fprintf(stderr, "unknown option %s\n", option.c_str());
      return 2;
    }
  }

  std::vector<TickRun> runs;
  for (const std::string& name : sources) {
    for (const std::uint32_t interval : kIntervalsMs) {
      const auto source = MakeTickSource(name);
      if (!source) {
        std::fprintf(stderr, "unknown source %s\n", name.c_str());
        return 2;
      }
      std::fprintf(stderr, "win32 ticks: %s at %u ms for %.0f s\n", name.c_str(), interval,
                   seconds);
      TickRun run{name, interval, seconds, {}};
      if (!Measurement(*source, interval, seconds).Run(run.ticks)) {
        std::fprintf(stderr, "%s has no timer to give\n", name.c_str());
        return 1;
      }
      runs.push_back(std::move(run));
    }
  }
  return WriteRuns(argv[1], runs) ? 0 : 1;
}
