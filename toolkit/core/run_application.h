#pragma once

#include <functional>
#include <memory>

#include "application.h"
#include "backend.h"
#include "resources.h"

namespace tk {

// A program's run, for its entry point: the application on `backend` takes its title and
// icon, `create_forms` creates its forms (the first is the main form), and the event loop runs.
// A failure while creating them opens the start-failure report instead, whose answer ends the
// program with a failure status. Returns the exit status of a normal end, 0.
//
// Where the platform runs the loop after the entry has returned (Backend::RunsLoopAfterEntry),
// the backend, the application and its forms are kept until the process ends; elsewhere they
// are destroyed, the forms first, before this returns.
int RunApplication(std::unique_ptr<Backend> backend, const Resources& resources,
                   const std::function<void(TApplication&)>& create_forms);

}  // namespace tk
