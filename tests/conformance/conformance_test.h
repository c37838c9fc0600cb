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
