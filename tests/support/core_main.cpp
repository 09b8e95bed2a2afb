/*
 * Runs the core tests with settings kept apart from the user's.
 */
#include <gtest/gtest.h>

#include "support/OwnSettings.h"

int main(int argc, char** argv) {
  const q7::test::OwnSettings settings;
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
