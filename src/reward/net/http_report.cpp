#include "reward/net/http_report.h"

#include <atomic>
#include <chrono>
#include <deque>
#include <exception>
#include <mutex>

#include "engine/core/guarded_call.h"
#include "engine/log/log.h"
#include "engine/threads/main_thread_dispatcher.h"
#include "reward/net/http_request.h"
#include "reward/net/message.h"
#include "reward/net/server_settings.h"

namespace TovarGames::Net {
namespace {

// Bytes of the long header before the payload: two zero bytes and the 32-bit length.
constexpr std::int64_t kLongHeaderBytes = 6;
// Bytes after the payload in either framing.
constexpr std::int64_t kShortTrailerBytes = 4;
constexpr std::int64_t kLongTrailerBytes = 2;

Bytes ToBytes(const std::string& text) { return Bytes(text.begin(), text.end()); }

}  // namespace

Bytes FrameReport(const Bytes& payload) {
  const auto n = static_cast<std::int64_t>(payload.size());
  const bool shortForm = n + kShortTrailerBytes < tovar::Message::MaxMsgLen;
  const std::int64_t length = shortForm ? n + kShortTrailerBytes : n + kLongHeaderBytes + kLongTrailerBytes;
  ByteBuffer buffer(length);
  if (!shortForm) {
    buffer.PutShort(0);
    const auto total = static_cast<std::uint32_t>(length);
    buffer.PutShort(static_cast<int>(total >> 16));
    buffer.PutShort(static_cast<int>(total & 0xffff));
  }
  buffer.Put(payload);
  buffer.Flip();
  // The trailing zero bytes come from the zero-filled array.
  Bytes body(static_cast<std::size_t>(length), 0);
  buffer.Get(body);
  return body;
}

void HttpReport::PostRaw(const std::string& url, Bytes body, int timeOut) {
  try {
    auto request = std::make_shared<HTTPRequest>(url, "POST", timeOut, [](const HTTPResponse&) {});
    request->SetPostBytes(std::move(body));
    engine::WorkerPool::Run([request] { request->Start(); });
  } catch (const std::exception& e) {
    engine::Log::Error(std::string("HttpReport: the report could not be sent: ") + e.what());
  }
}

void HttpReport::HttpPost(const std::string& url, const Bytes& payload, int timeOut) {
  PostRaw(url, FrameReport(payload), timeOut);
}

// The records of one EventReport, posted in order by at most one worker at a time.
struct EventReport::Lane {
  struct Record {
    std::string url;
    Bytes body;
    int timeOut = 0;
  };
  using Clock = std::chrono::steady_clock;

  std::mutex mutex;
  std::deque<Record> waiting;
  bool draining = false;   // a worker is posting
  bool dropping = false;   // over the limit since the last warning
  static constexpr Clock::rep kNoDeadline = Clock::time_point::max().time_since_epoch().count();
  std::atomic<Clock::rep> deadline{kNoDeadline};

  bool PastDeadline() const { return Clock::now().time_since_epoch().count() > deadline.load(); }

  // Queues a record; answers whether a worker must be started for it.
  bool Add(Record record) {
    std::lock_guard lock(mutex);
    // A record made after a quit's deadline belongs to a new run.
    if (PastDeadline()) deadline.store(kNoDeadline);
    if (waiting.size() >= kMaxWaitingRecords) {
      if (!dropping) engine::Log::Warning("EventReport: " + std::to_string(waiting.size()) +
                                          " records wait for the report server; further ones are dropped");
      dropping = true;
      return false;
    }
    if (dropping) engine::Log::Warning("EventReport: the report server takes records again");
    dropping = false;
    waiting.push_back(std::move(record));
    if (draining) return false;
    draining = true;
    return true;
  }

  // Worker: posts until nothing waits, each post after the previous one has ended.
  void Drain() {
    for (;;) {
      Record record;
      {
        std::lock_guard lock(mutex);
        if (PastDeadline()) {
          if (!waiting.empty())
            engine::Log::Warning("EventReport: " + std::to_string(waiting.size()) + " records not sent at quit");
          waiting.clear();
        }
        if (waiting.empty()) {
          draining = false;
          return;
        }
        record = std::move(waiting.front());
        waiting.pop_front();
      }
      auto request = std::make_shared<HTTPRequest>(record.url, "POST", record.timeOut, [](const HTTPResponse&) {});
      request->SetPostBytes(std::move(record.body));
      engine::GuardedCall([&] { request->Start(); });
    }
  }
};

EventReport::EventReport() : lane_(std::make_shared<Lane>()) {}

void EventReport::Post(const std::string& path, const std::string& condition) {
  if (severUrl.empty()) return;
  if (!lane_->Add({severUrl + path, ToBytes(condition), timeOut})) return;
  engine::WorkerPool::Run([lane = lane_] { lane->Drain(); });
}

void EventReport::FinishWithin(double seconds) {
  const auto by = Lane::Clock::now() + std::chrono::duration_cast<Lane::Clock::duration>(std::chrono::duration<double>(seconds));
  lane_->deadline.store(by.time_since_epoch().count());
}

EventReport* EventReport::GetInstance() {
  static EventReport report = [] {
    EventReport created;
    created.severUrl = ServerSettings::Get().reportUrl;
    return created;
  }();
  return &report;
}

void EventReport::SendEvent(const std::string& condition) { Post("report/event", condition); }

void EventReport::Login(const std::string& condition) { Post("report/login", condition); }

}  // namespace TovarGames::Net
