// The screens' test fixture: a screen test bed per test, and after each test the test bed's
// checks of what the scenario left (the overlays down, no exception logged, no asset handle
// outstanding), each a failure of the test.
//
//   class HeroListTest : public testbed::ScreenTest {};
//   TEST_F(HeroListTest, ...) { bed.BootToHome(); bed.scenario.Tap("BtnHeroes"); ... }
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "testbed/screen_testbed.h"

namespace testbed {

class ScreenTest : public ::testing::Test {
 protected:
  void TearDown() override {
    for (const std::string& leftover : bed.Leftovers()) ADD_FAILURE() << leftover;
  }

  ScreenTestBed bed;
};

}  // namespace testbed
