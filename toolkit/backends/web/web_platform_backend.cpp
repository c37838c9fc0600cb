/*
 * Makes the web backend the platform's, ignoring the command-line arguments.
 */
#include "../../core/platform_backend.h"

#include "web_backend.h"

namespace tk {

std::unique_ptr<Backend> MakePlatformBackend(int, char**) { return std::make_unique<WebBackend>(); }

}  // namespace tk
