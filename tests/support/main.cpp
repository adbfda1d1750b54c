// Test entry point shared by every suite: quiet logging unless asked for.
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/log/log.h"

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  if (!std::getenv("KESTREL_TEST_LOG")) engine::Log::SetMinimumStderrLevel(engine::LogLevel::Exception);
  return RUN_ALL_TESTS();
}
