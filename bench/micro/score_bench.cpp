// The score lives only as the box's text: every rule parses it, and every change formats it
// back into the box, which runs the box's change handler before the write returns.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

#include "support/game_fixture.h"
#include "toolkit/core/int_text.h"

namespace {

void BM_ReadScore(benchmark::State& state, const std::string& text) {
  HeadlessGame game;
  Form1->Edit1->SetText(text);
  for (auto _ : state) benchmark::DoNotOptimize(tk::StrToInt(Form1->Edit1->Text()));
}
BENCHMARK_CAPTURE(BM_ReadScore, one_digit, std::string("7"));
BENCHMARK_CAPTURE(BM_ReadScore, lowest, std::string("-2147483648"));
BENCHMARK_CAPTURE(BM_ReadScore, hexadecimal, std::string(" $7FFFFFFF"));

// Successive scores, so each write is a change; every tenth steps the ladder and the label.
void BM_WriteScore(benchmark::State& state) {
  HeadlessGame game;
  std::int32_t score = 0;
  for (auto _ : state) Form1->Edit1->SetText(tk::IntToStr(++score));
  benchmark::DoNotOptimize(Form1->Edit1->Text());
}
BENCHMARK(BM_WriteScore);

}  // namespace
