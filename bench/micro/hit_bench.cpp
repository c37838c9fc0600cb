// One complete hit, as a click on the target runs it: read, add, write (with the change
// handler), two random draws and moves, the read into `scores`, and the timer's restart.
#include <benchmark/benchmark.h>

#include "support/game_fixture.h"

namespace {

void BM_Hit(benchmark::State& state) {
  HeadlessGame game;
  for (auto _ : state) game.Hit();
  if (Form1->Edit1->Text() != std::to_string(state.iterations()))
    state.SkipWithError("a hit did not score");
}
BENCHMARK(BM_Hit);

}  // namespace
