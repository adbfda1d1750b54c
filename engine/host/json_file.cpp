/*
 * Stores and loads small JSON files so that a crash during a write leaves the old content or the
 * new, not a mixture. A write turns the value into text, puts that in a temporary file beside the
 * target, syncs it, renames it over the target and syncs the folder last. A read checks the size
 * before taking the text and returns any problem in its result. MoveAside serves callers whose
 * read came back Damaged: it frees the name for a fresh file and keeps the old bytes.
 */
#include "engine/host/json_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "engine/json/bounded_json.h"
#include "engine/log/log.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

// Writes all of text to a new file at path and syncs it; errno text on failure.
std::string WriteSynced(const std::string& path, const std::string& text) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return std::strerror(errno);
  std::size_t done = 0;
  std::string error;
  // write may take fewer bytes than asked for, so each turn resumes at done.
  while (done < text.size()) {
    const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    // A return of 0 sets no errno, so EIO is reported in its place; without this exit the loop
    // could spin.
    if (n <= 0) {
      error = std::strerror(n < 0 ? errno : EIO);
      break;
    }
    done += static_cast<std::size_t>(n);
  }
  // The first error is the one kept; close still runs after a failed write, so the descriptor does
  // not leak.
  if (error.empty() && ::fsync(fd) != 0) error = std::strerror(errno);
  if (::close(fd) != 0 && error.empty()) error = std::strerror(errno);
  return error;
}

// Makes a rename in folder durable.
void SyncFolder(const fs::path& folder) {
  const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

}  // namespace

// The status starts as Missing and turns Damaged once the file is known to exist, so each early
// return below needs to set just the problem.
JsonFileRead ReadJsonFile(const std::string& path) {
  JsonFileRead read;
  std::error_code ec;
  if (!fs::exists(path, ec)) return read;
  read.status = JsonFileRead::Status::Damaged;
  const std::uintmax_t size = fs::file_size(path, ec);
  if (ec) {
    read.problem = "cannot be read: " + ec.message();
    return read;
  }
  if (size > kHostFileMaxBytes) {
    read.problem = "larger than " + std::to_string(kHostFileMaxBytes) + " bytes (" + std::to_string(size) + " bytes)";
    return read;
  }
  // At most one byte past the size taken: a file that grew since is read no further (and a
  // cut JSON text does not parse).
  std::ifstream in(path, std::ios::binary);
  std::string text(static_cast<std::size_t>(size) + 1, '\0');
  in.read(text.data(), static_cast<std::streamsize>(text.size()));
  // Asking for one byte more than the size normally ends in eofbit and failbit, so bad() is tested
  // here and gcount() gives the true length.
  if (in.bad()) {
    read.problem = "cannot be read";
    return read;
  }
  text.resize(static_cast<std::size_t>(in.gcount()));
  JsonParse parsed = ParseBoundedJson(text, static_cast<std::size_t>(kHostFileMaxBytes));
  if (!parsed.ok()) {
    read.problem = parsed.error;
    return read;
  }
  read.status = JsonFileRead::Status::Ok;
  read.value = std::move(parsed.value);
  return read;
}

bool WriteJsonFile(const std::string& path, const nlohmann::json& value) {
  std::error_code ec;
  fs::path target(path);
  if (target.has_parent_path()) fs::create_directories(target.parent_path(), ec);
  // The whole text is made before the temporary file exists, so nothing half-written is left.
  std::string text;
  try {
    // The replace handler swaps invalid UTF-8 for U+FFFD; the default handler would throw and lose
    // the whole write over one bad string.
    text = value.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
  } catch (const std::exception& e) {
    Log::Error("Host: cannot write " + path + ": " + e.what());
    return false;
  }
  // The temporary file shares the target's folder, since a rename cannot cross file systems.
  const std::string temp = path + ".tmp";
  if (std::string error = WriteSynced(temp, text); !error.empty()) {
    Log::Error("Host: cannot write " + temp + ": " + error);
    fs::remove(temp, ec);
    return false;
  }
  fs::rename(temp, target, ec);
  if (ec) {
    Log::Error("Host: cannot replace " + path + ": " + ec.message());
    fs::remove(temp, ec);
    return false;
  }
  SyncFolder(target.parent_path());
  return true;
}

void MoveAside(const std::string& path, const std::string& problem) {
  const auto stamp = std::chrono::duration_cast<std::chrono::seconds>(
                         std::chrono::system_clock::now().time_since_epoch())
                         .count();
  const std::string aside = path + ".damaged-" + std::to_string(stamp);
  const std::string why = problem.empty() ? "damaged" : "damaged (" + problem + ")";
  std::error_code ec;
  fs::rename(path, aside, ec);
  if (ec) {
    Log::Error("Host: " + path + " is " + why + " and cannot be moved aside: " + ec.message());
  } else {
    Log::Error("Host: " + path + " is " + why + "; moved aside to " + aside + ", starting afresh");
  }
}

}  // namespace engine
