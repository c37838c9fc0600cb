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
    // Without its window the game cannot run: the report says why, and its answer ends the
    // program with a failure status.
    application.ShowStartFailure(failure.what());
  }
  application.Run();
  return EXIT_SUCCESS;
}
