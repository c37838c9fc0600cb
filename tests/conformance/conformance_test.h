#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "driver.h"

// One backend's driver per run of every case.
class Conformance : public testing::TestWithParam<DriverFactory> {
 protected:
  void SetUp() override { driver = GetParam()(); }
  void TearDown() override { driver.reset(); }

  TLoggingForm& form() { return driver->Form(); }
  std::uint32_t PixelAt(int x, int y) { return driver->Pixels({x, y, 1, 1}).at(0); }

  std::unique_ptr<Driver> driver;
};

// Runs every conformance case on a backend through its driver class, made anew for each case.
// A backend's driver file registers it with this one line.
#define AIMCLICK_CONFORMANCE_DRIVER(Name, DriverClass)                                           \
  INSTANTIATE_TEST_SUITE_P(Name, Conformance, testing::Values(+[]() -> std::unique_ptr<Driver> { \
                             return std::make_unique<DriverClass>();                             \
                           }))
