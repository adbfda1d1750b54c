// The development server refuses a port another server holds, instead of sharing it.
#include <gtest/gtest.h>

#include <string>

#include "support/child_process.h"
#include "support/devserver_process.h"

namespace {

using namespace std::chrono_literals;

TEST(DevServerPort, ABusyPortIsRefusedWithAClearMessage) {
  testing_support::DevServer first;
  ASSERT_TRUE(first.ok()) << first.error();
  const std::string port = std::to_string(first.port());
  const auto [code, output] = testing_support::RunToEnd({KESTREL_DEVSERVER_PATH, "--port", port}, 20s);
  EXPECT_EQ(code, 1) << output;
  EXPECT_NE(output.find("cannot listen on 127.0.0.1:" + port + ": the port is already in use by another server"),
            std::string::npos)
      << output;
  // The first server still answers alone.
  EXPECT_TRUE(first.SetMode("none"));
}

}  // namespace
