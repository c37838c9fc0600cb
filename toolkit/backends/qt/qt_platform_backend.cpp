/*
 * Makes QtBackend the platform backend of programs built with it.
 */
#include "../../core/platform_backend.h"

#include "qt_backend.h"

namespace tk {

std::unique_ptr<Backend> MakePlatformBackend(int argc, char** argv) {
  return std::make_unique<QtBackend>(argc, argv);
}

}  // namespace tk
