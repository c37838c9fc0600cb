#include "tick_runs.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <string_view>

#include "deviation_json.h"
#include "json_writer.h"

double NowMs() {
  // The counter's frequency is fixed while the system runs, so one query serves every call.
  static const double per_ms = [] {
    LARGE_INTEGER frequency;
    QueryPerformanceFrequency(&frequency);
    return static_cast<double>(frequency.QuadPart) / 1000.0;
  }();
  LARGE_INTEGER now;
  QueryPerformanceCounter(&now);
  return static_cast<double>(now.QuadPart) / per_ms;
}

// EnumThreadWindows' callback: a named function, since a lambda cannot take the system's
// calling convention (stdcall on 32-bit Windows).
static BOOL CALLBACK KeepIfMessageBox(HWND window, LPARAM out) {
  wchar_t name[16];
  if (GetClassNameW(window, name, 16) == 0 || std::wstring(name) != L"#32770") return TRUE;
  *reinterpret_cast<HWND*>(out) = window;
  return FALSE;
}

HWND FindMessageBox() {
  HWND found = nullptr;
  EnumThreadWindows(GetCurrentThreadId(), &KeepIfMessageBox, reinterpret_cast<LPARAM>(&found));
  return found;
}

namespace {

void WriteDeviation(JsonWriter& json, std::string_view key, const std::vector<double>& deviation) {
  json.Key(key);
  json.BeginObject();
  json.Field("count", static_cast<std::int64_t>(deviation.size()));
  WriteDeviationFields(json, deviation);
  json.EndObject();
}

void WriteRun(JsonWriter& json, const TickRun& run) {
  const auto interval = static_cast<double>(run.interval_ms);
  std::vector<double> from_due, from_due_in_box, period, at;
  double due = 0;
  for (std::size_t n = 0; n < run.ticks.size(); ++n) {
    const Tick& tick = run.ticks[n];
    at.push_back(tick.at_ms);
    // The next due time, or the last one at or before the tick when expiries were merged
    // into it while the GUI thread was held up (the period shows that wait).
    due = std::max(due + interval, std::floor(tick.at_ms / interval) * interval);
    // At 600 ms, ticks at 605 and 1900 get the due times 600 and max(1200, 1800) = 1800, so
    // deviations of 5 and 100. A first tick at 598 is still held against 600 and gives -2.
    const double deviation = tick.at_ms - due;
    from_due.push_back(deviation);
    if (tick.in_box) from_due_in_box.push_back(deviation);
    // The first tick has no predecessor, so there is one period fewer than ticks.
    if (n > 0) period.push_back(tick.at_ms - run.ticks[n - 1].at_ms - interval);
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

}  // namespace

bool WriteRuns(const std::string& path, const std::vector<TickRun>& runs) {
  std::ofstream out(path);
  JsonWriter json(out);
  json.BeginObject();
  json.Key("runs");
  json.BeginArray();
  for (const TickRun& run : runs) WriteRun(json, run);
  json.EndArray();
  json.EndObject();
  out << '\n';
  return static_cast<bool>(out);
}
