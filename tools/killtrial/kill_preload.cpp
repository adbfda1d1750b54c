// Preloaded into the game by kestrel-killtrial: kills the process (SIGKILL, no clean-up) just
// before its Nth file sync or Nth positioned write, that is inside a commit of the store or a
// write of a host file.
//
//   KILLTRIAL_KILL_AT_SYNC=N    before the Nth fsync / fdatasync
//   KILLTRIAL_KILL_AT_WRITE=N   before the Nth pwrite / pwrite64 (SQLite writes pages this way)
#include <dlfcn.h>
#include <signal.h>
#include <sys/types.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>

namespace {

long Limit(const char* name) {
  const char* text = std::getenv(name);
  return text ? std::atol(text) : 0;
}

std::atomic<long> g_syncs{0};
std::atomic<long> g_writes{0};

long SyncLimit() {
  static const long limit = Limit("KILLTRIAL_KILL_AT_SYNC");
  return limit;
}

long WriteLimit() {
  static const long limit = Limit("KILLTRIAL_KILL_AT_WRITE");
  return limit;
}

void MaybeKill(std::atomic<long>& counter, long limit) {
  if (limit > 0 && ++counter == limit) kill(getpid(), SIGKILL);
}

template <class F>
F Next(const char* name) {
  return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}

}  // namespace

extern "C" {

int fsync(int fd) {
  static auto real = Next<int (*)(int)>("fsync");
  MaybeKill(g_syncs, SyncLimit());
  return real(fd);
}

int fdatasync(int fd) {
  static auto real = Next<int (*)(int)>("fdatasync");
  MaybeKill(g_syncs, SyncLimit());
  return real(fd);
}

ssize_t pwrite(int fd, const void* buffer, size_t count, off_t offset) {
  static auto real = Next<ssize_t (*)(int, const void*, size_t, off_t)>("pwrite");
  MaybeKill(g_writes, WriteLimit());
  return real(fd, buffer, count, offset);
}

ssize_t pwrite64(int fd, const void* buffer, size_t count, off64_t offset) {
  static auto real = Next<ssize_t (*)(int, const void*, size_t, off64_t)>("pwrite64");
  MaybeKill(g_writes, WriteLimit());
  return real(fd, buffer, count, offset);
}

}  // extern "C"
