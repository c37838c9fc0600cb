#include <gtest/gtest.h>

#include <cstdlib>

// Asyncify returns from main at the suite's first wait and drops the value main returns once
// it resumes, so the page would see every run end with status 0; exit hands the page the
// real status.
int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  std::exit(RUN_ALL_TESTS());
}
