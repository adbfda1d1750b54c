// engine/host/json_file: the host's small JSON files in the data folder.
//
//   engine::ReadJsonFile(path)          Missing (no file), Damaged (unreadable or not JSON), or the tree
//   engine::WriteJsonFile(path, json)   atomic: a temporary file renamed over the old one; false + error log
//   engine::MoveAside(path)             "<path>.damaged-<unix time>", reported in the log
#pragma once

#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace engine {

struct JsonFileRead {
  enum class Status { Ok, Missing, Damaged };
  Status status = Status::Missing;
  nlohmann::json value;
};

JsonFileRead ReadJsonFile(const std::string& path);
bool WriteJsonFile(const std::string& path, const nlohmann::json& value);
void MoveAside(const std::string& path);

}  // namespace engine
