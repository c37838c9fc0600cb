#pragma once

#include <QLineEdit>
#include <memory>

#include "toolkit/backends/qt/qt_backend.h"
#include "toolkit/backends/qt/qt_form_peer.h"
#include "toolkit/core/application.h"

// The one Qt backend of a Qt test program, made by qt_test_main.cpp.
tk::QtBackend& TestQtBackend();

// The game on the Qt backend, built as the program builds it and shown on the offscreen
// platform; destroyed with everything it owns.
class QtGame {
 public:
  QtGame();
  ~QtGame();
  QtGame(const QtGame&) = delete;
  QtGame& operator=(const QtGame&) = delete;

  QLineEdit* Box() const;

  std::unique_ptr<tk::TApplication> app;
  tk::QtFormPeer* window = nullptr;
};
