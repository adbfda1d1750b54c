#include "engine/analytics/json_lines_writer.h"

#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <system_error>
#include <utility>
#include <vector>

#include "engine/log/log.h"

namespace engine::analytics {
namespace {

namespace fs = std::filesystem;

constexpr mode_t kFileMode = 0600;  // the files may carry account ids: the owner's only

// "adjust.jsonl" -> "adjust.1.jsonl"
fs::path RotatedPath(const fs::path& path) {
  fs::path out = path;
  out.replace_filename(path.stem().string() + ".1" + path.extension().string());
  return out;
}

int OpenForAppend(const fs::path& path) {
  int fd = -1;
  do {
    fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, kFileMode);
  } while (fd < 0 && errno == EINTR);
  return fd;
}

// Writes to a FIFO whose reader left fail with EPIPE instead of ending the process: the signal
// is blocked on the writer thread, and the one a failed write leaves pending is taken back.
void BlockBrokenPipe() {
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, SIGPIPE);
  pthread_sigmask(SIG_BLOCK, &set, nullptr);
}

void TakeBrokenPipe() {
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, SIGPIPE);
  const timespec none{0, 0};
  while (sigtimedwait(&set, nullptr, &none) == SIGPIPE) {
  }
}

bool WriteAll(int fd, const std::string& bytes) {
  std::size_t at = 0;
  while (at < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + at, bytes.size() - at);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && errno == EPIPE) TakeBrokenPipe();
    if (n <= 0) return false;
    at += static_cast<std::size_t>(n);
  }
  return true;
}

// An open file and what is known of it.
struct Target {
  int fd = -1;
  bool regular = false;  // a plain file: its size counts and its last byte can be read
  std::size_t size = 0;
};

Target Open(const fs::path& path) {
  Target t;
  t.fd = OpenForAppend(path);
  if (t.fd < 0) return t;
  struct stat st {};
  if (::fstat(t.fd, &st) == 0 && S_ISREG(st.st_mode)) {
    t.regular = true;
    t.size = static_cast<std::size_t>(st.st_size);
  }
  return t;
}

// The last byte of a file of `size` bytes ('\n' when it cannot be read: nothing to mend then).
char LastByte(const fs::path& path, std::size_t size) {
  char last = '\n';
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return last;
  if (::pread(fd, &last, 1, static_cast<off_t>(size - 1)) != 1) last = '\n';
  ::close(fd);
  return last;
}

void Close(Target& t) {
  if (t.fd >= 0) ::close(t.fd);
  t.fd = -1;
}


struct Line {
  std::string file;
  std::string text;
};

}  // namespace

struct JsonLinesWriter::Shared {
  Shared(fs::path f, JsonLinesWriterOptions o) : folder(std::move(f)), options(o) {}

  void Run();
  void WriteBatch(const std::vector<Line>& batch);
  void WriteFile(const std::string& name, const std::vector<const std::string*>& lines);

  const fs::path folder;
  const JsonLinesWriterOptions options;
  std::mutex mutex;
  std::condition_variable wake;     // lines queued, or stopping
  std::condition_variable written;  // a batch reached the disk, or the thread ended
  std::vector<Line> queue;
  std::size_t pendingBytes = 0;     // queued and being written
  std::uint64_t queued = 0;         // lines accepted so far
  std::uint64_t done = 0;           // lines written (or failed) so far
  std::uint64_t dropped = 0;
  bool dropping = false;
  bool stopping = false;
  bool finished = false;            // the thread has left Run
};

JsonLinesWriter::JsonLinesWriter(fs::path folder, JsonLinesWriterOptions options)
    : shared_(std::make_shared<Shared>(std::move(folder), options)),
      thread_([shared = shared_] {
        BlockBrokenPipe();
        shared->Run();
      }) {}

JsonLinesWriter::~JsonLinesWriter() {
  Shared& s = *shared_;
  std::unique_lock lock(s.mutex);
  s.stopping = true;
  s.wake.notify_all();
  if (s.written.wait_for(lock, std::chrono::seconds(kQuitWaitSeconds), [&] { return s.finished; })) {
    lock.unlock();
    thread_.join();
    return;
  }
  const std::uint64_t left = s.queued - s.done;
  lock.unlock();
  // The thread keeps what it needs alive and ends with the process if the disk never answers.
  thread_.detach();
  Log::Warning("Analytics: the disk did not answer at quit; lines still waiting: " + std::to_string(left));
}

const fs::path& JsonLinesWriter::folder() const { return shared_->folder; }

void JsonLinesWriter::Append(std::string fileName, std::string line) {
  if (fileName.empty() || fileName.find('/') != std::string::npos || fileName == "." || fileName == "..") {
    Log::Error("Analytics: \"" + fileName.substr(0, 64) + "\" is not a file name; the line is dropped");
    return;
  }
  Shared& s = *shared_;
  const std::size_t bytes = line.size() + 1;
  std::uint64_t droppedSoFar = 0;
  bool started = false;
  bool ended = false;
  bool accepted = false;
  {
    std::lock_guard lock(s.mutex);
    if (s.pendingBytes + bytes > s.options.maxPendingBytes) {
      ++s.dropped;
      started = !s.dropping;
      s.dropping = true;
    } else {
      ended = s.dropping;
      s.dropping = false;
      droppedSoFar = s.dropped;
      s.pendingBytes += bytes;
      ++s.queued;
      accepted = true;
      s.queue.push_back({std::move(fileName), std::move(line)});
    }
  }
  if (started)
    Log::Warning("Analytics: the disk is behind by more than " + std::to_string(s.options.maxPendingBytes) +
                 " bytes; lines are dropped until it catches up");
  if (ended) Log::Warning("Analytics: writing again; " + std::to_string(droppedSoFar) + " lines dropped in all");
  if (accepted) s.wake.notify_one();
}

void JsonLinesWriter::Flush() {
  Shared& s = *shared_;
  std::unique_lock lock(s.mutex);
  const std::uint64_t target = s.queued;
  s.written.wait(lock, [&] { return s.done >= target || s.finished; });
}

std::uint64_t JsonLinesWriter::dropped() const {
  std::lock_guard lock(shared_->mutex);
  return shared_->dropped;
}

void JsonLinesWriter::Shared::Run() {
  for (;;) {
    std::vector<Line> batch;
    {
      std::unique_lock lock(mutex);
      wake.wait(lock, [&] { return stopping || !queue.empty(); });
      // Queued lines are written before the writer stops.
      if (queue.empty()) {
        finished = true;
        written.notify_all();
        return;
      }
      batch.swap(queue);
    }
    WriteBatch(batch);
    {
      std::lock_guard lock(mutex);
      for (const Line& line : batch) pendingBytes -= line.text.size() + 1;
      done += batch.size();
    }
    written.notify_all();
  }
}

void JsonLinesWriter::Shared::WriteBatch(const std::vector<Line>& batch) {
  // Lines grouped by file, in their order; a batch names few files.
  std::vector<std::pair<const std::string*, std::vector<const std::string*>>> files;
  for (const Line& line : batch) {
    auto it = std::find_if(files.begin(), files.end(), [&](const auto& f) { return *f.first == line.file; });
    if (it == files.end()) it = files.insert(files.end(), {&line.file, {}});
    it->second.push_back(&line.text);
  }
  std::error_code ec;
  fs::create_directories(folder, ec);
  for (const auto& [name, lines] : files) WriteFile(*name, lines);
}

void JsonLinesWriter::Shared::WriteFile(const std::string& name, const std::vector<const std::string*>& lines) {
  const fs::path path = folder / name;
  Target t = Open(path);
  if (t.fd < 0) {
    Log::Warning("Analytics: cannot open " + path.string() + " (" + std::strerror(errno) + "); " +
                 std::to_string(lines.size()) + " lines lost");
    return;
  }
  std::string bytes;
  // A line cut short (a crash mid-write) is closed before the next one starts.
  if (t.regular && t.size > 0 && LastByte(path, t.size) != '\n') bytes += '\n';
  bool ok = true;
  for (const std::string* line : lines) {
    const std::size_t grown = t.size + bytes.size();
    if (t.regular && grown > 0 && grown + line->size() + 1 > options.maxFileBytes) {
      ok = WriteAll(t.fd, bytes) && ok;
      bytes.clear();
      Close(t);
      std::error_code ec;
      fs::rename(path, RotatedPath(path), ec);
      if (ec) Log::Warning("Analytics: cannot rotate " + path.string() + " (" + ec.message() + ")");
      t = Open(path);
      if (t.fd < 0) {
        Log::Warning("Analytics: cannot reopen " + path.string() + " (" + std::strerror(errno) + ")");
        return;
      }
      // Rotation failed: the file keeps growing rather than losing lines.
      if (ec) t.size = 0;
    }
    bytes += *line;
    bytes += '\n';
  }
  ok = WriteAll(t.fd, bytes) && ok;
  if (!ok) Log::Warning("Analytics: writing " + path.string() + " failed (" + std::strerror(errno) + ")");
  Close(t);
}

}  // namespace engine::analytics
