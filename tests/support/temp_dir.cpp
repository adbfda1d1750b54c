/*
 * Makes a randomly named folder under the system's temporary folder and deletes it with its
 * contents on destruction.
 */
#include "support/temp_dir.h"

#include <random>
#include <system_error>

namespace testing_support {

TempDir::TempDir(const std::string& prefix) {
  std::random_device rd;
  for (int attempt = 0; attempt < 100; ++attempt) {
    auto candidate = std::filesystem::temp_directory_path() / (prefix + "-" + std::to_string(rd()));
    std::error_code ec;
    // True only when this call made the folder; a name already taken gives false and another
    // number is tried.
    if (std::filesystem::create_directory(candidate, ec)) {
      path_ = candidate;
      return;
    }
  }
  path_ = std::filesystem::temp_directory_path() / prefix;
  std::filesystem::create_directories(path_);
}

TempDir::~TempDir() {
  std::error_code ec;
  std::filesystem::remove_all(path_, ec);
}

}  // namespace testing_support
