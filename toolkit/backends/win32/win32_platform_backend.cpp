/*
 * Makes the Win32 backend the one the program runs on; the command line is ignored.
 */
#include "../../core/platform_backend.h"

#include "win32_backend.h"

namespace tk {

std::unique_ptr<Backend> MakePlatformBackend(int, char**) {
  return std::make_unique<Win32Backend>();
}

}  // namespace tk
