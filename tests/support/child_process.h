// A program run as a child process, its standard output and error going to a file.
//
//   testing_support::ChildProcess game({KESTREL_APP_PATH, "--headless"}, outputFile, {{"SDL_VIDEODRIVER", "offscreen"}});
//   game.ok(), game.error()             started / why not
//   game.WaitForOutput(text, timeout)   true once the output file contains text
//   game.Signal(SIGTERM)
//   game.Wait(timeout)                  exit status as waitpid gives it; nullopt while it still runs
//   game.Output()                       the output so far
// The destructor kills a child that still runs (SIGKILL) and reaps it.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace testing_support {

class ChildProcess {
 public:
  ChildProcess(const std::vector<std::string>& argv, std::filesystem::path outputFile,
               const std::vector<std::pair<std::string, std::string>>& env = {});
  ~ChildProcess();
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  bool ok() const { return error_.empty(); }
  const std::string& error() const { return error_; }
  pid_t pid() const { return pid_; }
  bool WaitForOutput(const std::string& text, std::chrono::milliseconds timeout) const;
  std::string Output() const;
  void Signal(int signal) const;
  std::optional<int> Wait(std::chrono::milliseconds timeout);

 private:
  pid_t pid_ = -1;
  std::optional<int> status_;
  std::filesystem::path output_;
  std::string error_;
};

// Runs argv to its end (at most timeout) and answers its exit code (-1 when it did not exit)
// and everything it printed.
std::pair<int, std::string> RunToEnd(const std::vector<std::string>& argv, std::chrono::milliseconds timeout,
                                     const std::vector<std::pair<std::string, std::string>>& env = {});

}  // namespace testing_support
