#include <gtest/gtest.h>

#include <cstdlib>

#include "qt_game.h"

namespace {
tk::QtBackend* backend = nullptr;
}  // namespace

tk::QtBackend& TestQtBackend() { return *backend; }

// One QApplication for the whole test program, on the offscreen platform unless told otherwise.
int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  setenv("QT_QPA_PLATFORM", "offscreen", 0);  // test discovery runs without the test environment
  testing::FLAGS_gtest_death_test_style = "threadsafe";
  tk::QtBackend qt(argc, argv);
  backend = &qt;
  return RUN_ALL_TESTS();
}
