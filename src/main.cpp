#include <cstdlib>
#include <exception>
#include <memory>

#include "program_resources.h"
#include "toolkit/core/platform_backend.h"
#include "unit1.h"

int main(int argc, char** argv) {
  const std::unique_ptr<tk::Backend> backend = tk::MakePlatformBackend(argc, argv);
  tk::TApplication application(*backend, ProgramResources());
  application.Initialize();
  try {
    application.CreateForm(Form1);
  } catch (const std::exception& failure) {
    // Without its window the game cannot run: say why, then end with a failure status
    // whatever the answer.
    backend->ShowErrorReport(application.Title(), tk::ErrorReportText(failure.what()));
    return EXIT_FAILURE;
  }
  application.Run();
  return EXIT_SUCCESS;
}
