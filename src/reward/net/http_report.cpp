#include "reward/net/http_report.h"

#include <exception>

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

EventReport* EventReport::GetInstance() {
  static EventReport report = [] {
    EventReport created;
    created.severUrl = ServerSettings::Get().reportUrl;
    return created;
  }();
  return &report;
}

void EventReport::SendEvent(const std::string& condition) {
  if (severUrl.empty()) return;
  PostRaw(severUrl + "report/event", ToBytes(condition), timeOut);
}

void EventReport::Login(const std::string& condition) {
  if (severUrl.empty()) return;
  PostRaw(severUrl + "report/login", ToBytes(condition), timeOut);
}

}  // namespace TovarGames::Net
