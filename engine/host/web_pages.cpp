/*
 * Checks an address by its form alone, then has a worker thread start xdg-open with it, wait for
 * the result and log a failure.
 */
#include "engine/host/web_pages.h"

#include <spawn.h>
#include <sys/wait.h>

#include <vector>

#include "engine/log/log.h"
#include "engine/threads/main_thread_dispatcher.h"

extern char** environ;

namespace engine {

bool IsWebAddress(const std::string& url) {
  const bool http = url.rfind("http://", 0) == 0 || url.rfind("https://", 0) == 0;
  if (!http || url.size() > 4096) return false;
  // Unsigned, so bytes from 0x80 up pass instead of comparing as negative.
  for (unsigned char c : url)
    if (c <= 0x20 || c == 0x7f) return false;
  return url.find("://") + 3 < url.size();
}

void OpenInBrowser(const std::string& url) {
  if (!IsWebAddress(url)) {
    Log::Warning("Host: not a web address, not opened: " + LogExcerpt(url));
    return;
  }
  WorkerPool::Run([url] {
    std::string program = "xdg-open";
    std::vector<char*> argv{program.data(), const_cast<char*>(url.c_str()), nullptr};
    pid_t pid = 0;
    int rc = posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ);
    if (rc != 0) {
      Log::Warning("Host: cannot start xdg-open to open " + url);
      return;
    }
    int status = 0;
    // Blocks the worker until xdg-open exits; without the wait the ended child would stay a
    // zombie.
    waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) Log::Warning("Host: xdg-open could not open " + url);
  });
}

}  // namespace engine
