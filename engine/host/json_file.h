// engine/host/json_file: the host's small JSON files in the data folder.
//
//   engine::ReadJsonFile(path)          Missing (no file), Damaged (unreadable, not JSON, larger
//                                       than kHostFileMaxBytes or nested deeper than kJsonMaxDepth;
//                                       problem says which), or the tree
//   engine::WriteJsonFile(path, json)   atomic: the text is made first, written to "<path>.tmp",
//                                       synced and renamed over the old file; on failure the old
//                                       file stays, no temporary is left and an error is logged
//   engine::MoveAside(path, problem)    "<path>.damaged-<unix time>", reported in the log with the problem
// Files are read through ParseBoundedJson (engine/json/bounded_json.h); a file beyond its limits
// is Damaged without being read whole.
#pragma once

#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

namespace engine {

// The host's files (settings, notification schedule) hold a few kilobytes; a larger one is
// not one of ours.
inline constexpr std::uintmax_t kHostFileMaxBytes = 1u << 20;

struct JsonFileRead {
  enum class Status { Ok, Missing, Damaged };
  Status status = Status::Missing;
  nlohmann::json value;
  std::string problem;  // why the file is Damaged
};

JsonFileRead ReadJsonFile(const std::string& path);
bool WriteJsonFile(const std::string& path, const nlohmann::json& value);
void MoveAside(const std::string& path, const std::string& problem);

}  // namespace engine
