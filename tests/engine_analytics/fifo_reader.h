// A FIFO standing in for a disk that does not answer: its writer's open waits for a reader.
//
//   MakeFifo(path)                 true when made
//   ReadFifoLines(path, count)     opens the FIFO (read and write, so it never sees the end
//                                  while writers come and go) and reads until count lines came
#pragma once

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

namespace analytics_test {

inline bool MakeFifo(const std::filesystem::path& path) { return ::mkfifo(path.c_str(), 0600) == 0; }

inline std::vector<std::string> ReadFifoLines(const std::filesystem::path& path, std::size_t count) {
  std::string text;
  const int fd = ::open(path.c_str(), O_RDWR);
  if (fd < 0) return {};
  char buf[4096];
  while (static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')) < count) {
    const ssize_t n = ::read(fd, buf, sizeof buf);
    if (n <= 0) break;
    text.append(buf, static_cast<std::size_t>(n));
  }
  ::close(fd);
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

}  // namespace analytics_test
