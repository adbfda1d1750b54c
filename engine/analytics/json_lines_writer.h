// engine/analytics/json_lines_writer: appends text lines to files of one folder from a thread of
// its own, so the caller never waits for the disk.
//
//   engine::analytics::JsonLinesWriter writer(folder);
//   writer.Append("adjust.jsonl", line)   queues one line (no newline in it); returns at once
//   writer.Flush()                        waits until every line queued so far is written
//   writer.dropped()                      lines refused because the queue was full
//   ~JsonLinesWriter()                    writes what is queued, then stops; it waits at most
//                                         kQuitWaitSeconds for a disk that does not answer, then
//                                         leaves the rest to the writer thread and warns
//
// The folder and the files are made at the first line written to them (files readable by the
// owner only). Each batch of a file is one append-mode write of whole lines, so lines of two
// writers never interleave, and a line cut short by a crash is closed with a newline before
// the next one. A file that would grow beyond maxFileBytes is renamed to "<name>.1.jsonl"
// (replacing the older one) and started anew. While more than maxPendingBytes wait for the
// disk, further lines are dropped: one warning when dropping starts, one when it ends. A file
// may be a FIFO (a developer reading the lines live): it is opened for each batch, and a
// reader that goes away costs that batch, never the process.
// Append and Flush may be called from any thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

namespace engine::analytics {

struct JsonLinesWriterOptions {
  static constexpr std::size_t kMaxFileBytes = 2u << 20;     // a file is rotated before it passes this
  static constexpr std::size_t kMaxPendingBytes = 1u << 20;  // lines waiting for the disk, at most
  std::size_t maxFileBytes = kMaxFileBytes;
  std::size_t maxPendingBytes = kMaxPendingBytes;
};

class JsonLinesWriter {
 public:
  static constexpr int kQuitWaitSeconds = 2;  // the destructor's wait for a disk that does not answer

  explicit JsonLinesWriter(std::filesystem::path folder, JsonLinesWriterOptions options = {});
  ~JsonLinesWriter();
  JsonLinesWriter(const JsonLinesWriter&) = delete;
  JsonLinesWriter& operator=(const JsonLinesWriter&) = delete;

  void Append(std::string fileName, std::string line);
  void Flush();
  std::uint64_t dropped() const;
  const std::filesystem::path& folder() const;

  struct Shared;

 private:
  std::shared_ptr<Shared> shared_;  // also held by the writer thread, which may outlive this
  std::thread thread_;
};

}  // namespace engine::analytics
