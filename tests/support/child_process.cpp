/*
 * Starts a program with its standard output and error sent to one file, and lets the caller poll
 * that file, send signals and wait for the exit. The process id and the stored exit status decide
 * what is still allowed: once the status is set the child has been reaped, and no further signal
 * is sent. The destructor ends a child that is still running. RunToEnd wraps the whole sequence
 * for programs that finish by themselves.
 */
#include "support/child_process.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <thread>

#include "support/file_text.h"
#include "support/temp_dir.h"

extern char** environ;

namespace testing_support {

ChildProcess::ChildProcess(const std::vector<std::string>& argv, std::filesystem::path outputFile,
                           const std::vector<std::pair<std::string, std::string>>& env)
    : output_(std::move(outputFile)) {
  std::vector<std::string> environment;
  for (char** e = environ; *e; ++e) environment.emplace_back(*e);
  for (const auto& [name, value] : env) environment.push_back(name + "=" + value);
  std::vector<char*> cenv;
  // These pointers refer into the strings of environment, so that vector must not change until the
  // spawn is done.
  for (auto& e : environment) cenv.push_back(e.data());
  cenv.push_back(nullptr);
  std::vector<std::string> args = argv;
  std::vector<char*> cargs;
  for (auto& a : args) cargs.push_back(a.data());
  cargs.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  const std::string out = output_.string();
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  // Order matters: standard output must already point to the file when it is duplicated. Both
  // streams then share one file position and do not overwrite each other.
  posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
  // posix_spawn does not search PATH, so the first argument must be a path to the program.
  const int rc = posix_spawn(&pid_, cargs[0], &actions, nullptr, cargs.data(), cenv.data());
  posix_spawn_file_actions_destroy(&actions);
  // The error is the return value, not errno, and the pid is unspecified after a failure, so it is
  // set to -1 for the later checks.
  if (rc != 0) {
    pid_ = -1;
    error_ = "cannot start " + argv.front() + ": " + std::strerror(rc);
  }
}

ChildProcess::~ChildProcess() {
  if (pid_ > 0 && !status_) {
    kill(pid_, SIGKILL);
    int status = 0;
    // Reaping after the kill keeps the child from staying behind as a zombie.
    waitpid(pid_, &status, 0);
  }
}

bool ChildProcess::WaitForOutput(const std::string& text, std::chrono::milliseconds timeout) const {
  const auto end = std::chrono::steady_clock::now() + timeout;
  // The text is looked for at least once, even with a zero timeout.
  do {
    if (Output().find(text) != std::string::npos) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  } while (std::chrono::steady_clock::now() < end);
  return false;
}

std::string ChildProcess::Output() const { return ReadFile(output_); }

void ChildProcess::Signal(int signal) const {
  // After reaping, the system may give the same id to another process, so a finished child is not
  // signalled.
  if (pid_ > 0 && !status_) kill(pid_, signal);
}

std::optional<int> ChildProcess::Wait(std::chrono::milliseconds timeout) {
  if (status_ || pid_ <= 0) return status_;
  const auto end = std::chrono::steady_clock::now() + timeout;
  for (;;) {
    int status = 0;
    // WNOHANG returns 0 while the child runs. A child can be reaped only once, so the raw status
    // is stored and later calls return it.
    if (waitpid(pid_, &status, WNOHANG) == pid_) {
      status_ = status;
      return status_;
    }
    if (std::chrono::steady_clock::now() >= end) return std::nullopt;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

std::pair<int, std::string> RunToEnd(const std::vector<std::string>& argv, std::chrono::milliseconds timeout,
                                     const std::vector<std::pair<std::string, std::string>>& env) {
  // Declared before the child, so it is destroyed after it: a child that timed out is killed
  // before its output folder goes.
  TempDir dir("kestrel-child");
  ChildProcess child(argv, dir.path() / "output.txt", env);
  if (!child.ok()) return {-1, child.error()};
  const std::optional<int> status = child.Wait(timeout);
  // A timeout and a death by signal both give -1, together with the output written so far.
  const int code = status && WIFEXITED(*status) ? WEXITSTATUS(*status) : -1;
  return {code, child.Output()};
}

}  // namespace testing_support
