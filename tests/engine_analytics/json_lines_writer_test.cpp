// The background line writer: order, whole lines, rotation, and a disk that does not answer.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "engine/analytics/json_lines_writer.h"
#include "engine_analytics/fifo_reader.h"
#include "support/file_text.h"
#include "support/log_recorder.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using engine::analytics::JsonLinesWriter;
using engine::analytics::JsonLinesWriterOptions;

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) out.push_back(line);
  return out;
}

std::string NumberedLine(int i, std::size_t width) {
  std::string line = "{\"n\":" + std::to_string(i) + ",\"pad\":\"";
  line += std::string(width - line.size() - 2, 'x');
  return line + "\"}";
}

TEST(JsonLinesWriter, AppendsWholeLinesInOrderToPrivateFiles) {
  testing_support::TempDir dir;
  const fs::path folder = dir.path() / "analytics";
  // A file left by a run that died mid-line.
  testing_support::WriteFile(folder / "b.jsonl", "{\"old\":1}\n{\"cut\":");
  {
    JsonLinesWriter writer(folder);
    for (int i = 0; i < 50; ++i) writer.Append(i % 2 == 0 ? "a.jsonl" : "b.jsonl", "{\"n\":" + std::to_string(i) + "}");
    writer.Flush();
    const std::vector<std::string> a = Lines(testing_support::ReadFile(folder / "a.jsonl"));
    ASSERT_EQ(a.size(), 25u);
    for (int i = 0; i < 25; ++i) EXPECT_EQ(a[static_cast<std::size_t>(i)], "{\"n\":" + std::to_string(2 * i) + "}");
    writer.Append("a.jsonl", "{\"last\":true}");
    writer.Append("../escape.jsonl", "{}");  // refused: not a plain file name
  }  // the rest is written at destruction
  EXPECT_EQ(Lines(testing_support::ReadFile(folder / "a.jsonl")).back(), "{\"last\":true}");
  EXPECT_FALSE(fs::exists(dir.path() / "escape.jsonl"));
  const std::vector<std::string> b = Lines(testing_support::ReadFile(folder / "b.jsonl"));
  ASSERT_EQ(b.size(), 27u);
  EXPECT_EQ(b[1], "{\"cut\":");  // closed, so the next line stands on its own
  EXPECT_EQ(b[2], "{\"n\":1}");

  struct stat st {};
  ASSERT_EQ(::stat((folder / "a.jsonl").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST(JsonLinesWriter, RotatesAFileBeforeItPassesTheLimit) {
  testing_support::TempDir dir;
  JsonLinesWriterOptions options;
  options.maxFileBytes = 1000;
  JsonLinesWriter writer(dir.path(), options);
  for (int i = 0; i < 35; ++i) {
    writer.Append("sdk.jsonl", NumberedLine(i, 99));  // 100 bytes with the newline
    if (i % 4 == 0) writer.Flush();                 // batches of all sizes
  }
  writer.Flush();
  const std::string current = testing_support::ReadFile(dir.path() / "sdk.jsonl");
  const std::string older = testing_support::ReadFile(dir.path() / "sdk.1.jsonl");
  EXPECT_LE(current.size(), 1000u);
  EXPECT_EQ(older.size(), 1000u);
  // The two generations hold the newest lines, whole and in order.
  std::vector<std::string> lines = Lines(older);
  for (const std::string& line : Lines(current)) lines.push_back(line);
  ASSERT_EQ(lines.size(), 15u);
  for (std::size_t k = 0; k < lines.size(); ++k) EXPECT_EQ(lines[k], NumberedLine(static_cast<int>(20 + k), 99));
}

TEST(JsonLinesWriter, NeverWaitsForTheDiskAndDropsBeyondItsQueue) {
  testing_support::TempDir dir;
  testing_support::LogRecorder logs;
  // A FIFO without a reader: the writer's open blocks, as a hung disk would.
  const fs::path fifo = dir.path() / "slow.jsonl";
  ASSERT_TRUE(analytics_test::MakeFifo(fifo));
  JsonLinesWriterOptions options;
  options.maxPendingBytes = 1000;
  JsonLinesWriter writer(dir.path(), options);
  for (int i = 0; i < 25; ++i) writer.Append("slow.jsonl", NumberedLine(i, 99));
  // Every call has returned although nothing could be written: ten lines fit the queue.
  EXPECT_EQ(writer.dropped(), 15u);
  EXPECT_EQ(logs.Starting("Analytics: the disk is behind").size(), 1u);

  const std::vector<std::string> got = analytics_test::ReadFifoLines(fifo, 10);
  ASSERT_EQ(got.size(), 10u);
  for (int i = 0; i < 10; ++i) EXPECT_EQ(got[static_cast<std::size_t>(i)], NumberedLine(i, 99));
  writer.Flush();
  EXPECT_TRUE(logs.Starting("Analytics: writing again").empty());
  writer.Append("slow.jsonl", NumberedLine(99, 99));
  EXPECT_EQ(logs.Starting("Analytics: writing again; 15 lines dropped in all").size(), 1u);
  EXPECT_EQ(analytics_test::ReadFifoLines(fifo, 1), std::vector<std::string>{NumberedLine(99, 99)});
}

TEST(JsonLinesWriter, QuitDoesNotHangOnADiskThatNeverAnswers) {
  testing_support::TempDir dir;
  testing_support::LogRecorder logs;
  const fs::path fifo = dir.path() / "stuck.jsonl";
  ASSERT_TRUE(analytics_test::MakeFifo(fifo));
  {
    JsonLinesWriter writer(dir.path());
    writer.Append("stuck.jsonl", "{\"n\":1}");
  }  // gives up after its wait and leaves the line to its thread
  EXPECT_EQ(logs.Starting("Analytics: the disk did not answer at quit; lines still waiting: 1").size(), 1u);
  // The thread still delivers it once the disk answers.
  EXPECT_EQ(analytics_test::ReadFifoLines(fifo, 1), std::vector<std::string>{"{\"n\":1}"});
}

}  // namespace
