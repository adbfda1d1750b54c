// engine/host/host_messages: messages the host application sends to a scene object, by the
// object's name and a method name, with one text (a phone host's "send message" call).
//
//   class Hub : public engine::Behaviour<Hub>, public engine::HostMessageReceiver {
//     bool OnHostMessage(const std::string& method, const std::string& text) override;
//   };                                         answers whether it has that method
//   bridge.SendMessageToGame(object, method, text)   (host_bridge.h) any thread
//   engine::DeliverHostMessage(object, method, text) main thread, at once; what the bridge's
//                                              send runs at the start of the next frame
// Delivery offers the message to every component of the active object of that name
// (engine::Find) that is a HostMessageReceiver, in component order. No object of that name, or
// no component with that method, is a warning and the message is dropped; what a receiver
// throws is logged. Nothing reaches the host: it never waits for the game. Names are logged
// cut to kMaxLoggedNameBytes; the text never.
#pragma once

#include <cstddef>
#include <string>

namespace engine {

class HostMessageReceiver {
 public:
  virtual ~HostMessageReceiver() = default;
  // Main thread. True when this receiver has the method (whatever it then did with the text).
  virtual bool OnHostMessage(const std::string& method, const std::string& text) = 0;
};

inline constexpr std::size_t kMaxLoggedNameBytes = 64;

// Answers whether a receiver took the message.
bool DeliverHostMessage(const std::string& objectName, const std::string& method, const std::string& text);

}  // namespace engine
