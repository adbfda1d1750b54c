/*
 * Spawns the server with its standard output on a pipe and learns from the printed lines which
 * ports it took. A reader thread turns the pipe into lines_, and callers block on changed_ until
 * the lines they need are there. mutex_ guards lines_ and eof_, which both threads touch. Stop
 * ends the child first and joins the reader second, because the reader finishes at the end of the
 * pipe.
 */
#include "support/devserver_process.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "engine/net/http_client.h"

extern char** environ;

namespace testing_support {

DevServer::DevServer(std::vector<std::string> args) {
  std::vector<std::string> argv = {KESTREL_DEVSERVER_PATH, "--port", "0"};
  argv.insert(argv.end(), args.begin(), args.end());
  const auto dataArg = std::find(args.begin(), args.end(), "--data-dir");
  if (dataArg != args.end() && dataArg + 1 != args.end()) {
    dataDir_ = *(dataArg + 1);
  } else {
    ownData_.emplace("kestrel-devserver");
    dataDir_ = ownData_->str();
    argv.insert(argv.end(), {"--data-dir", dataDir_});
  }
  https_ = std::find(args.begin(), args.end(), "--https") != args.end();

  int fds[2] = {-1, -1};
  if (pipe(fds) != 0) {
    error_ = std::string("pipe: ") + std::strerror(errno);
    return;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The child runs these actions in order, so the write end has to be copied onto standard output
  // before both pipe descriptors are closed.
  posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, fds[0]);
  posix_spawn_file_actions_addclose(&actions, fds[1]);
  std::vector<char*> cargs;
  // The pointers lead into argv's own strings, so argv must stay unchanged until the spawn
  // returns.
  for (auto& a : argv) cargs.push_back(a.data());
  cargs.push_back(nullptr);
  const int rc = posix_spawn(&pid_, argv[0].c_str(), &actions, nullptr, cargs.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // If the parent kept this write end open, read would never report the end of output and joining
  // the reader would hang.
  close(fds[1]);
  if (rc != 0) {
    close(fds[0]);
    pid_ = -1;
    // posix_spawn returns its error number, so the text comes from rc and not from errno.
    error_ = std::string("cannot start ") + argv[0] + ": " + std::strerror(rc);
    return;
  }
  reader_ = std::thread([this, fd = fds[0]] { ReadOutput(fd); });

  const std::string marker = "listening on 127.0.0.1:";
  std::unique_lock lock(mutex_);
  const bool ready = changed_.wait_for(lock, std::chrono::seconds(15), [&] {
    // A server that exits early ends the wait at once; without a port line port_ stays 0, which
    // the check below turns into an error.
    if (eof_) return true;
    return std::any_of(lines_.begin(), lines_.end(),
                       [&](const std::string& l) { return l.find(marker) != std::string::npos; });
  });
  const std::string rewardMarker = "reward server on https://127.0.0.1:";
  const std::string caMarker = "(CA ";
  for (const auto& line : lines_) {
    const auto at = line.find(marker);
    if (at != std::string::npos) port_ = std::atoi(line.c_str() + at + marker.size());
    const auto reward = line.find(rewardMarker);
    if (reward == std::string::npos) continue;
    rewardPort_ = std::atoi(line.c_str() + reward + rewardMarker.size());
    // The path lies between the marker and the closing bracket: "x (CA /a/ca.pem)" has 16
    // characters and the marker at 2, so 16 - 2 - 4 - 1 = 9 are taken from position 6.
    if (const auto ca = line.find(caMarker); ca != std::string::npos && line.back() == ')')
      caFile_ = line.substr(ca + caMarker.size(), line.size() - ca - caMarker.size() - 1);
  }
  // Stop joins the reader, which needs this mutex to store its last lines, so calling it with the
  // lock held would deadlock.
  lock.unlock();
  if (!ready || port_ <= 0) {
    error_ = "the development server did not report its port";
    Stop();
  }
}

DevServer::~DevServer() { Stop(); }

std::string DevServer::BaseUrl() const {
  return std::string(https_ ? "https" : "http") + "://127.0.0.1:" + std::to_string(port_);
}

std::string DevServer::RewardUrl(const std::string& path) const {
  return "https://127.0.0.1:" + std::to_string(rewardPort_) + path;
}

bool DevServer::SetMode(const std::string& fail, int slowMs) {
  engine::HttpRequest request;
  request.method = "POST";
  request.url = Url("/admin/mode");
  request.headers = {{"Content-Type", "application/json"}};
  request.body = "{\"fail\":\"" + fail + "\",\"slowMs\":" + std::to_string(slowMs) + "}";
  const engine::HttpResponse response = engine::HttpClient::SendSync(request);
  return response.ok && response.status == 200;
}

std::vector<std::string> DevServer::Lines() const {
  std::lock_guard lock(mutex_);
  return lines_;
}

bool DevServer::WaitForLines(const std::string& text, std::size_t count, std::chrono::milliseconds timeout) {
  std::unique_lock lock(mutex_);
  return changed_.wait_for(lock, timeout, [&] {
    // The whole list is counted on each wake, so lines printed before the call count too, and a
    // line holding the text twice counts once.
    const auto found = std::count_if(lines_.begin(), lines_.end(),
                                     [&](const std::string& l) { return l.find(text) != std::string::npos; });
    return static_cast<std::size_t>(found) >= count;
  });
}

void DevServer::ReadOutput(int fd) {
  std::string pending;
  char buffer[4096];
  while (true) {
    const ssize_t n = read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    pending.append(buffer, static_cast<std::size_t>(n));
    std::size_t newline = 0;
    // A read can end in mid-line: "ab\ncd" followed by "e\n" yields "ab" and then "cde", with "cd"
    // kept in pending between the two.
    while ((newline = pending.find('\n')) != std::string::npos) {
      {
        std::lock_guard lock(mutex_);
        lines_.push_back(pending.substr(0, newline));
      }
      changed_.notify_all();
      pending.erase(0, newline + 1);
    }
  }
  close(fd);
  {
    std::lock_guard lock(mutex_);
    if (!pending.empty()) lines_.push_back(pending);
    eof_ = true;
  }
  changed_.notify_all();
}

void DevServer::Stop() {
  if (pid_ > 0) {
    kill(pid_, SIGTERM);
    int status = 0;
    bool exited = false;
    // Polls up to 500 times with 10 ms pauses, about 5 s, before SIGKILL.
    for (int i = 0; i < 500 && !exited; ++i) {
      if (waitpid(pid_, &status, WNOHANG) == pid_) {
        exited = true;
      } else {
        usleep(10000);
      }
    }
    if (!exited) {
      kill(pid_, SIGKILL);
      waitpid(pid_, &status, 0);
    }
    // Makes a second Stop, such as the destructor's, skip a process that is already reaped.
    pid_ = -1;
  }
  if (reader_.joinable()) reader_.join();
}

}  // namespace testing_support
