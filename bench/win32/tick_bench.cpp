// Measures how far each tick of a periodic timer on the GUI thread lands from its due time
// under this Windows (or Wine): for each tick source, at the ladder's slowest and fastest
// rungs, for a fixed span each, with an error-report-like MessageBoxW open through the
// middle third of the span (opened from a tick's handler, as the game's report is).
//
//   win32_tick_bench OUT_JSON [--seconds N] [--sources NAME,...]
//
// Sources: see tick_sources.h. Due times are counted from the Start call: the k-th tick is
// due k intervals after it. Writes every tick and the summaries to OUT_JSON.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "json_writer.h"
#include "stats.h"
#include "tick_sources.h"

namespace {

constexpr std::uint32_t kIntervalsMs[] = {600, 3000};

double NowMs() {
  static const double per_ms = [] {
    LARGE_INTEGER frequency;
    QueryPerformanceFrequency(&frequency);
    return static_cast<double>(frequency.QuadPart) / 1000.0;
  }();
  LARGE_INTEGER now;
  QueryPerformanceCounter(&now);
  return static_cast<double>(now.QuadPart) / per_ms;
}

HWND FindMessageBox() {
  HWND found = nullptr;
  EnumThreadWindows(
      GetCurrentThreadId(),
      [](HWND window, LPARAM out) -> BOOL {
        wchar_t name[16];
        if (GetClassNameW(window, name, 16) == 0 || std::wstring(name) != L"#32770") return TRUE;
        *reinterpret_cast<HWND*>(out) = window;
        return FALSE;
      },
      reinterpret_cast<LPARAM>(&found));
  return found;
}

struct Tick {
  double at_ms;  // since the Start call
  bool in_box;
};

struct Run {
  std::string source;
  std::uint32_t interval_ms = 0;
  double seconds = 0;
  std::vector<Tick> ticks;
};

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

void WriteDeviation(JsonWriter& json, std::string_view key, const std::vector<double>& deviation) {
  json.Key(key);
  json.BeginObject();
  json.Field("count", static_cast<std::int64_t>(deviation.size()));
  if (!deviation.empty()) {
    std::vector<double> away;
    for (const double d : deviation) away.push_back(d < 0 ? -d : d);
    const Summary summary = Summarize(away);
    json.Field("mean_deviation_ms", Summarize(deviation).mean);
    json.Field("abs_deviation_p50_ms", summary.p50);
    json.Field("abs_deviation_p99_ms", summary.p99);
    json.Field("abs_deviation_max_ms", summary.max);
  }
  json.EndObject();
}

void WriteRun(JsonWriter& json, const Run& run) {
  const auto interval = static_cast<double>(run.interval_ms);
  std::vector<double> from_due, from_due_in_box, period, at;
  for (std::size_t k = 0; k < run.ticks.size(); ++k) {
    const Tick& tick = run.ticks[k];
    at.push_back(tick.at_ms);
    const double deviation = tick.at_ms - static_cast<double>(k + 1) * interval;
    from_due.push_back(deviation);
    if (tick.in_box) from_due_in_box.push_back(deviation);
    if (k > 0) period.push_back(tick.at_ms - run.ticks[k - 1].at_ms - interval);
  }
  json.BeginObject();
  json.Field("source", run.source);
  json.Field("interval_ms", static_cast<std::int64_t>(run.interval_ms));
  json.Field("seconds", run.seconds);
  json.Field("ticks_at_ms", at);
  WriteDeviation(json, "from_due", from_due);
  WriteDeviation(json, "from_due_in_box", from_due_in_box);
  WriteDeviation(json, "period", period);
  json.EndObject();
}

std::vector<std::string> Split(const std::string& list) {
  std::vector<std::string> names;
  std::stringstream in(list);
  for (std::string name; std::getline(in, name, ',');) names.push_back(name);
  return names;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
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

  std::vector<Run> runs;
  for (const std::string& name : sources) {
    for (const std::uint32_t interval : kIntervalsMs) {
      const auto source = MakeTickSource(name);
      if (!source) {
        std::fprintf(stderr, "unknown source %s\n", name.c_str());
        return 2;
      }
      std::fprintf(stderr, "win32 ticks: %s at %u ms for %.0f s\n", name.c_str(), interval,
                   seconds);
      Run run{name, interval, seconds, {}};
      if (!Measurement(*source, interval, seconds).Run(run.ticks)) {
        std::fprintf(stderr, "%s has no timer to give\n", name.c_str());
        return 1;
      }
      runs.push_back(std::move(run));
    }
  }

  std::ofstream out(argv[1]);
  JsonWriter json(out);
  json.BeginObject();
  json.Key("runs");
  json.BeginArray();
  for (const Run& run : runs) WriteRun(json, run);
  json.EndArray();
  json.EndObject();
  out << '\n';
  return out ? 0 : 1;
}
