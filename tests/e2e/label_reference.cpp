#include <cstdlib>
#include <string>

#include "program_resources.h"
#include "toolkit/core/platform_backend.h"
#include "toolkit/core/run_application.h"
#include "unit1.h"

#ifdef _WIN32
#include <windows.h>
// after windows.h
#include <shellapi.h>
#endif

namespace {

// The caption as UTF-8. Windows hands main() its arguments in the ANSI code page, which has no
// Cyrillic letters, so there it comes from the UTF-16 command line.
std::string Caption([[maybe_unused]] char** argv) {
#ifdef _WIN32
  int count = 0;
  LPWSTR* arguments = CommandLineToArgvW(GetCommandLineW(), &count);
  std::string caption;
  if (arguments != nullptr && count == 2) {
    const int size =
        WideCharToMultiByte(CP_UTF8, 0, arguments[1], -1, nullptr, 0, nullptr, nullptr);
    caption.resize(static_cast<std::size_t>(size > 0 ? size : 1));
    WideCharToMultiByte(CP_UTF8, 0, arguments[1], -1, caption.data(), size, nullptr, nullptr);
    caption.resize(caption.size() - 1);  // the terminating NUL
  }
  LocalFree(arguments);
  return caption;
#else
  return argv[1];
#endif
}

}  // namespace

// The game's window with the interval label set to the one argument and nothing else changed.
// The end-to-end tests compare the game's label with this rendering of a known caption, drawn
// on the same display with the same font.
int main(int argc, char** argv) {
  if (argc != 2) return EXIT_FAILURE;
#ifdef _WIN32
  // Aware of the screen's scale, as the game's manifest makes the game, so that both lay out
  // and draw the label at the same scale.
  SetProcessDPIAware();
#endif
  return tk::RunApplication(tk::MakePlatformBackend(argc, argv), ProgramResources(),
                            [argv](tk::TApplication& application) {
                              application.CreateForm(Form1);
                              Form1->Label1->SetCaption(Caption(argv));
                            });
}
