// The command line of `kestrel`: a bad value is refused with the flag and its range in plain words.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/child_process.h"
#include "support/temp_dir.h"

namespace {

using namespace std::chrono_literals;

// Each case starts the real program with one flag and looks for the complete refusal in what it
// printed, so a change to the wording, the range or the quoting of a message has to be made here
// as well.
TEST(CommandLine, BadValuesNameTheFlagAndTheAcceptedRange) {
  struct Case {
    std::vector<std::string> args;
    std::string message;
  };
  // The refusals for one flag differ only in the value quoted at their end, which has to come back
  // exactly as it was typed: 2.5 is answered with "2.5", not with a rounded 2.
  const std::string frames = "--frames: expects a whole number from 0 to 2147483647, not ";
  const std::string seconds = "--seconds: expects a number of seconds from 0 to 31536000, not ";
  const Case cases[] = {
      {{"--frames", "-1"}, frames + "\"-1\""},
      {{"--frames", "99999999999"}, frames + "\"99999999999\""},
      {{"--frames", "ten"}, frames + "\"ten\""},
      {{"--frames", "2.5"}, frames + "\"2.5\""},
      {{"--seconds", "-1"}, seconds + "\"-1\""},
      {{"--seconds", "nan"}, seconds + "\"nan\""},
      {{"--seconds", "inf"}, seconds + "\"inf\""},
      {{"--seconds", "1e400"}, seconds + "\"1e400\""},
      {{"--seed", "-3"}, "--seed: expects a whole number from 0 to 18446744073709551615, not \"-3\""},
      {{"--width", "5"}, "--width: expects a whole number from 100 to 8192, not \"5\""},
      {{"--height", "100000"}, "--height: expects a whole number from 100 to 8192, not \"100000\""},
  };
  for (const Case& c : cases) {
    // No frame limit is added, so in the seed and size cases nothing but the refusal is there to
    // end the run.
    std::vector<std::string> argv = {KESTREL_APP_PATH, "--headless"};
    argv.insert(argv.end(), c.args.begin(), c.args.end());
    const auto [code, output] = testing_support::RunToEnd(argv, 20s);
    EXPECT_NE(code, 0) << c.args[0] << " " << c.args[1];
    EXPECT_NE(output.find(c.message), std::string::npos) << output;
    EXPECT_EQ(output.find("179769313"), std::string::npos) << output;
  }
}

TEST(CommandLine, ValuesAtTheEdgesOfTheirRangesAreTaken) {
  testing_support::TempDir data("kestrel-cli");
  // Each flag but the frames sits on a limit: the largest seconds, the largest 64-bit seed (2^64 -
  // 1), the smallest width and the largest height. The three frames end the run long before the
  // seconds could.
  const auto [code, output] = testing_support::RunToEnd(
      {KESTREL_APP_PATH, "--headless", "--frames", "3", "--seconds", "31536000", "--seed", "18446744073709551615",
       "--width", "100", "--height", "8192", "--data-dir", data.str()},
      60s);
  EXPECT_EQ(code, 0) << output;
}

}  // namespace
