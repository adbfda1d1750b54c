#include "engine/host/json_file.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

#include "engine/log/log.h"

namespace engine {

namespace fs = std::filesystem;

JsonFileRead ReadJsonFile(const std::string& path) {
  JsonFileRead read;
  std::error_code ec;
  if (!fs::exists(path, ec)) return read;
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  if (!in && !in.eof()) {
    read.status = JsonFileRead::Status::Damaged;
    return read;
  }
  read.value = nlohmann::json::parse(text.str(), nullptr, false);
  read.status = read.value.is_discarded() ? JsonFileRead::Status::Damaged : JsonFileRead::Status::Ok;
  return read;
}

bool WriteJsonFile(const std::string& path, const nlohmann::json& value) {
  std::error_code ec;
  fs::path target(path);
  if (target.has_parent_path()) fs::create_directories(target.parent_path(), ec);
  const std::string temp = path + ".tmp";
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    out << value.dump(2) << '\n';
    out.flush();
    if (!out) {
      Log::Error("Host: cannot write " + temp);
      fs::remove(temp, ec);
      return false;
    }
  }
  fs::rename(temp, target, ec);
  if (ec) {
    Log::Error("Host: cannot replace " + path + ": " + ec.message());
    fs::remove(temp, ec);
    return false;
  }
  return true;
}

void MoveAside(const std::string& path) {
  const auto stamp = std::chrono::duration_cast<std::chrono::seconds>(
                         std::chrono::system_clock::now().time_since_epoch())
                         .count();
  const std::string aside = path + ".damaged-" + std::to_string(stamp);
  std::error_code ec;
  fs::rename(path, aside, ec);
  if (ec) {
    Log::Error("Host: " + path + " is damaged and cannot be moved aside: " + ec.message());
  } else {
    Log::Error("Host: " + path + " is damaged; moved aside to " + aside + ", starting afresh");
  }
}

}  // namespace engine
