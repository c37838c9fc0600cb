#pragma once

#include <string>
#include <vector>

#include "json_writer.h"
#include "x_session.h"

struct NamedProgram {
  std::string name;
  std::string path;
};

// Per program, one value per measured round.
struct StartupSamples {
  std::string name;
  std::vector<double> first_frame_ms;
  // Not a number in a round where the window carried no icon by the time the program went
  // quiet.
  std::vector<double> icon_ms;
  std::vector<double> peak_rss_kib;
  // CPU time from exec to the first frame, the program's and the X server's.
  std::vector<double> cpu_ms;
  std::vector<double> server_cpu_ms;
};

// Starts each program `rounds` times, interleaved, after one round that warms the caches and
// is not counted. Each start is timed from exec to its first complete frame and to the icon
// on its window; the peak resident memory is read once the program has gone quiet.
std::vector<StartupSamples> MeasureStartup(XSession& x, const std::vector<NamedProgram>& programs,
                                           int rounds, const std::string& log);

void WriteStartup(JsonWriter& json, const std::vector<StartupSamples>& samples);
