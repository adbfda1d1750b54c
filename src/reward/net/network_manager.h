// tovar::NetworkManager: the reward server transport.
//
//   NetworkManager::Instance()->Init()    main thread, once per red envelope manager: touches the
//                                         dispatcher and creates a fresh reply queue (replies of
//                                         requests sent before are dropped); HTTPS is always
//                                         validated by the HTTP client
//   SendMessage(serverURL, type, payload, timeout)   posts payload + four zero bytes from a worker
//                                         thread with the headers "gamePackage" (the reported
//                                         package name) and "deviceudid" (GetUDID()); the reply
//                                         body is queued under type on the main thread at the
//                                         earliest the next frame. A failure (status -1) or an
//                                         error status (300 and up) posts ErrorCallBack(); a
//                                         reply without a body queues nothing. false (logged) before Init. extraHeaders
//                                         are sent too (the cash-out's request id).
//   HasBufferedMessage(), GetBufferedMessage()   the reply queue
//   GetUDID()                             the stored "__CommonUtils_UDID___", else a new
//                                         "<guid>-<milliseconds>" stored under it
//   CurrentTimeMillis()                   milliseconds since 1970-01-01 UTC
//   AddErrorHandler(fn) -> id, RemoveErrorHandler(id)   errorHandlerAction subscribers
//   ErrorCallBack()                       main thread: tells every subscriber
//   BuildBody(payload)                    the posted body (payload, then four zero bytes)
// Nothing here logs a body or a header value.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/singleton.h"
#include "reward/net/message_buffer.h"

namespace tovar {

class NetworkManager : public Manager<NetworkManager> {
 public:
  static const std::string& CommonUtils_UDID();

  void Init() override;
  using Headers = std::vector<std::pair<std::string, std::string>>;
  bool SendMessage(const std::string& serverURL, const std::string& type, const Bytes& payload, int timeout,
                   const Headers& extraHeaders = {});
  bool HasBufferedMessage() const { return messsageBuffer && messsageBuffer->HasBufferedMessage(); }
  Message GetBufferedMessage();
  std::string GetUDID();
  static std::int64_t CurrentTimeMillis();
  int AddErrorHandler(std::function<void()> handler);
  void RemoveErrorHandler(int id);
  void ErrorCallBack();
  static Bytes BuildBody(const Bytes& payload);

  std::shared_ptr<MessageBuffer> messsageBuffer;

 private:
  std::vector<std::pair<int, std::function<void()>>> errorHandlerAction;
  int lastHandlerId_ = 0;
};

}  // namespace tovar
