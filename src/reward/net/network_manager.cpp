#include "reward/net/network_manager.h"

#include "engine/core/random_id.h"
#include "engine/app/app_info.h"
#include "engine/core/guarded_call.h"
#include "engine/log/log.h"
#include "engine/store/player_prefs.h"
#include "engine/threads/main_thread_dispatcher.h"
#include "platform/game_utils.h"
#include "reward/net/http_request.h"
#include "reward/net/main_thread_dispatcher.h"
#include "reward/red_envelope_manager.h"

namespace tovar {
namespace {

// Zero bytes after the JSON text of a reward request.
constexpr std::int64_t kBodyTrailerBytes = 4;
// Statuses from here on (redirects are not followed for a POST, client and server errors) fail
// a reward request.
constexpr int kFirstErrorStatus = 300;

}  // namespace

const std::string& NetworkManager::CommonUtils_UDID() { return TovarGames::Utils::GameUtils::CommonUtils_UDID; }

void NetworkManager::Init() {
  if (MainThreadDispatcher* dispatcher = MainThreadDispatcher::Instance())
    engine::Log::Info("NetworkManager: dispatcher " + dispatcher->name());
  messsageBuffer = std::make_shared<MessageBuffer>();
}

Bytes NetworkManager::BuildBody(const Bytes& payload) {
  const auto length = static_cast<std::int64_t>(payload.size()) + kBodyTrailerBytes;
  ByteBuffer buffer(length);
  buffer.Put(payload);
  buffer.Flip();
  Bytes body(static_cast<std::size_t>(length), 0);
  buffer.Get(body);
  return body;
}

bool NetworkManager::SendMessage(const std::string& serverURL, const std::string& type, const Bytes& payload,
                                 int timeout, const Headers& extraHeaders) {
  if (!messsageBuffer) {
    engine::Log::Error("NetworkManager.SendMessage before Init; " + type + " is not sent");
    return false;
  }
  engine::Log::Info("Send====" + type);
  // Replies and failures count only for the queue they were sent for.
  std::weak_ptr<MessageBuffer> queue = messsageBuffer;
  const auto reportFailure = [queue] {
    MainThreadDispatcher::Enqueue([queue] {
      NetworkManager* self = Instance();
      if (!queue.expired() && self->messsageBuffer == queue.lock()) self->ErrorCallBack();
    });
  };
  auto request = std::make_shared<HTTPRequest>(serverURL, "POST", timeout,
                                               [queue, type, reportFailure](const HTTPResponse& response) {
    // A server error is a failed request too (the client's hook hears only transport failures).
    if (response.StatusCode() >= kFirstErrorStatus) reportFailure();
    // An absent body queues nothing, as an empty one does. A plain vector is captured: GCC 12
    // at -O3 takes a moved-from optional in a closure for uninitialised.
    Bytes bytes = response.GetResponseBytes().value_or(Bytes{});
    MainThreadDispatcher::Enqueue([queue, type, bytes = std::move(bytes)] {
      if (std::shared_ptr<MessageBuffer> buffer = queue.lock()) buffer->DecodeMsg(bytes, type);
    });
  });
  request->SetFailureHook(reportFailure);
  const std::string package = RedEnvelopeManager::Instance ? RedEnvelopeManager::Instance->GetFakerPackName()
                                                           : engine::AppInfo::identifier();
  request->AddHeader("gamePackage", package);
  request->AddHeader("deviceudid", GetUDID());
  for (const auto& [name, value] : extraHeaders) request->AddHeader(name, value);
  request->SetPostBytes(BuildBody(payload));
  engine::WorkerPool::Run([request] { request->Start(); });
  return true;
}

Message NetworkManager::GetBufferedMessage() {
  if (!messsageBuffer) return Message({}, {});
  return messsageBuffer->GetBufferedMessage();
}

std::string NetworkManager::GetUDID() {
  if (engine::PlayerPrefs::HasKey(CommonUtils_UDID())) return engine::PlayerPrefs::GetString(CommonUtils_UDID());
  const std::string udid = engine::NewUuid() + "-" + std::to_string(CurrentTimeMillis());
  engine::PlayerPrefs::SetString(CommonUtils_UDID(), udid);
  return udid;
}

std::int64_t NetworkManager::CurrentTimeMillis() { return TovarGames::Utils::GameUtils::CurrentTimeMillis(); }

int NetworkManager::AddErrorHandler(std::function<void()> handler) {
  errorHandlerAction.emplace_back(++lastHandlerId_, std::move(handler));
  return lastHandlerId_;
}

void NetworkManager::RemoveErrorHandler(int id) {
  std::erase_if(errorHandlerAction, [id](const auto& entry) { return entry.first == id; });
}

void NetworkManager::ErrorCallBack() {
  // A copy: a handler may subscribe or unsubscribe.
  const auto handlers = errorHandlerAction;
  for (const auto& [id, handler] : handlers)
    if (handler) engine::GuardedCall(handler);
}

}  // namespace tovar
