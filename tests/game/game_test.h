#pragma once

#include <gtest/gtest.h>

#include <cstdint>

#include "support/game_fixture.h"

// Each test plays its own game, started as the program starts it.
struct GameTest : testing::Test, HeadlessGame {
  explicit GameTest(std::uint32_t boot_tick_count = 1000) : HeadlessGame(boot_tick_count) {}
};
