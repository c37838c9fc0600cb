// Measures the ticks of the toolkit's timer on the platform backend the way win32_tick_bench
// measures bare tick sources: a form whose TTimer runs at the ladder's fastest and slowest
// rungs for a fixed span each. Through the middle third of each span the error report is open:
// a tick's handler fails, as the game's does on a score it cannot read.
//
//   win32_form_tick_bench OUT_JSON [--seconds N]
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "tick_runs.h"
#include "toolkit/core/application.h"
#include "toolkit/core/form.h"
#include "toolkit/core/platform_backend.h"
#include "toolkit/core/timer.h"

namespace {

constexpr std::uint32_t kIntervalsMs[] = {600, 3000};
double span_seconds = 60;  // of each rung; set from the command line before the form exists

constexpr char kLayout[] = R"(form TickForm: TTickForm {
  Caption = "TickForm"
  OnCreate = FormCreate
  Timer1: TTimer {
    Enabled = False
    Interval = 3000
    OnTimer = Timer1Timer
  }
}
)";

class TTickForm : public tk::TForm {
 public:
  explicit TTickForm(tk::TApplication& app) : TForm(app, "TTickForm") {
    Publish("Timer1", Timer1);
    Publish("FormCreate", &TTickForm::FormCreate);
    Publish("Timer1Timer", &TTickForm::Timer1Timer);
  }

  tk::TTimer* Timer1 = nullptr;
  std::vector<TickRun> runs;

 private:
  void FormCreate(tk::TObject*) { Begin(0); }

  // Runs rung `index` of kIntervalsMs; past the last, ends the program's loop.
  void Begin(std::size_t index) {
    rung_ = index;
    if (rung_ == std::size(kIntervalsMs)) {
      Application().Terminate();
      return;
    }
    std::fprintf(stderr, "win32 ticks: TTimer at %u ms for %.0f s\n", kIntervalsMs[rung_],
                 span_seconds);
    runs.push_back({"TTimer", kIntervalsMs[rung_], span_seconds, {}});
    box_done_ = false;
    Timer1->SetEnabled(false);
    Timer1->SetInterval(kIntervalsMs[rung_]);
    start_ms_ = NowMs();
    Timer1->SetEnabled(true);
  }

  void Timer1Timer(tk::TObject*) {
    const double at = NowMs() - start_ms_;
    const double span = span_seconds * 1000;
    runs.back().ticks.push_back({at, in_box_});
    if (!box_done_ && !in_box_ && at >= span / 3) {
      in_box_ = true;
      box_done_ = true;
      throw std::runtime_error("Ticks go on while this report is open");
    }
    if (in_box_ && at >= span * 2 / 3) {
      if (HWND box = FindMessageBox()) EndDialog(box, IDOK);
      in_box_ = false;
    } else if (!in_box_ && at >= span) {
      Begin(rung_ + 1);
    }
  }

  std::size_t rung_ = 0;
  double start_ms_ = 0;
  bool in_box_ = false;
  bool box_done_ = false;
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2 && !(argc == 4 && std::string(argv[2]) == "--seconds")) {
    std::fprintf(stderr, "usage: win32_form_tick_bench OUT_JSON [--seconds N]\n");
    return 2;
  }
  if (argc == 4) span_seconds = std::atof(argv[3]);
  const std::unique_ptr<tk::Backend> backend = tk::MakePlatformBackend(argc, argv);
  const tk::Resources resources{{{"TTickForm", kLayout}}, {}};
  tk::TApplication application(*backend, resources);
  application.Initialize();
  TTickForm* form = nullptr;
  application.CreateForm(form);
  application.Run();
  return WriteRuns(argv[1], form->runs) ? 0 : 1;
}
