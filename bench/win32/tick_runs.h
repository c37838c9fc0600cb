#pragma once

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

// What the Windows tick benchmarks record, and how they write it.

// The performance counter in milliseconds.
double NowMs();

// The message box (dialog class #32770) this thread has open, or null.
HWND FindMessageBox();

struct Tick {
  double at_ms;  // since the countdown began
  bool in_box;   // a modal message box was open
};

// One tick source at one interval. Due times fall every interval from the start; a source
// merges the expiries that fall due while the GUI thread is held up into one late tick.
struct TickRun {
  std::string source;
  std::uint32_t interval_ms = 0;
  double seconds = 0;
  std::vector<Tick> ticks;
};

// Writes every tick and, for all ticks, for those inside the box and for the periods between
// ticks, the mean signed deviation and the p50, p99 and maximum of the absolute deviation.
bool WriteRuns(const std::string& path, const std::vector<TickRun>& runs);
