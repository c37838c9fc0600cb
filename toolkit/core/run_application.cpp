#include "run_application.h"

#include <cstdlib>
#include <exception>
#include <utility>

namespace tk {
namespace {

// What a run makes; the application and its forms go before the backend they are shown on.
struct Program {
  Program(std::unique_ptr<Backend> made, const Resources& resources)
      : backend(std::move(made)), application(*backend, resources) {}

  std::unique_ptr<Backend> backend;
  TApplication application;
};

}  // namespace

int RunApplication(std::unique_ptr<Backend> backend, const Resources& resources,
                   const std::function<void(TApplication&)>& create_forms) {
  auto program = std::make_unique<Program>(std::move(backend), resources);
  TApplication& application = program->application;
  application.Initialize();
  try {
    create_forms(application);
  } catch (const std::exception& failure) {
    // Without its window the program cannot run: the report says why.
    application.ShowStartFailure(failure.what());
  }
  application.Run();
  if (program->backend->RunsLoopAfterEntry()) {
    // A page's loop dispatches to it until the page goes, and a page runs no exit handlers.
    static std::unique_ptr<Program> kept;
    kept = std::move(program);
  }
  return EXIT_SUCCESS;
}

}  // namespace tk
