#pragma once

#include "toolkit/core/resources.h"

// The layouts and the icon embedded into the executable at build time.
const tk::Resources& ProgramResources();
