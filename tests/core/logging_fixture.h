#pragma once

#include "support/logging_form.h"
#include "toolkit/backends/headless/headless_backend.h"

// The logging form on the headless backend, built and shown.
struct LoggingFixture {
  explicit LoggingFixture(const char* layout = kLoggingLayout)
      : resources{{{"TLoggingForm", layout}}, {}}, app(backend, resources) {
    app.Initialize();
    app.CreateForm(form);
    app.Run();
  }

  tk::HeadlessBackend backend;
  tk::Resources resources;
  tk::TApplication app;
  TLoggingForm* form = nullptr;
};
