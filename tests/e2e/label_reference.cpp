#include <cstdlib>
#include <memory>

#include "program_resources.h"
#include "toolkit/core/platform_backend.h"
#include "unit1.h"

// The game's window with the interval label set to the one argument and nothing else changed.
// The end-to-end tests compare the game's label with this rendering of a known caption, drawn
// on the same display with the same font.
int main(int argc, char** argv) {
  if (argc != 2) return EXIT_FAILURE;
  const std::unique_ptr<tk::Backend> backend = tk::MakePlatformBackend(argc, argv);
  tk::TApplication application(*backend, ProgramResources());
  application.Initialize();
  application.CreateForm(Form1);
  Form1->Label1->SetCaption(argv[1]);
  application.Run();
  return EXIT_SUCCESS;
}
