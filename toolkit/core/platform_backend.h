#pragma once

#include <memory>

#include "backend.h"

namespace tk {

// The backend of the windowing system the program was built for. Each platform backend's
// library defines this, and the build links exactly one of them into the program, so the
// program's entry names no backend.
std::unique_ptr<Backend> MakePlatformBackend(int argc, char** argv);

}  // namespace tk
