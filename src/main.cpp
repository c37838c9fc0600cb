/*
 * Runs the toolkit on the platform's backend with the embedded resources; its result becomes the
 * exit status.
 */
#include "program_resources.h"
#include "toolkit/core/platform_backend.h"
#include "toolkit/core/run_application.h"
#include "unit1.h"

int main(int argc, char** argv) {
  return tk::RunApplication(tk::MakePlatformBackend(argc, argv), ProgramResources(),
                            [](tk::TApplication& application) { application.CreateForm(Form1); });
}
