// tovar::MessageBuffer: the FIFO of received replies, guarded by its own lock.
//
//   HasBufferedMessage()          a message is queued
//   GetBufferedMessage()          removes and returns the oldest; callers check HasBufferedMessage
//                                 first (an empty queue answers a message of no kind and no bytes)
//   DecodeMsg(bytes, type)        queues Message(type, bytes) unless bytes is absent or empty
//   DecodeMsg(bytes, type, size, msgQueue)   the same into msgQueue when size >= 1; a failure is
//                                 caught and logged, nothing is queued then
// Safe to fill from any thread; the reward transport fills it on the main thread.
#pragma once

#include <atomic>
#include <deque>
#include <mutex>
#include <optional>
#include <string>

#include "reward/net/message.h"

namespace tovar {

class MessageBuffer {
 public:
  struct Queue {
    std::mutex lock;  // the queue's synchronisation root
    std::deque<Message> messages;
    std::atomic<std::size_t> count{0};
  };

  bool HasBufferedMessage() const { return messageQueue.count.load() > 0; }
  Message GetBufferedMessage();
  void DecodeMsg(const std::optional<Bytes>& receiveBytes, const std::string& type);
  static void DecodeMsg(const Bytes& receiveBytes, const std::string& type, std::size_t size, Queue* msgQueue);

 private:
  Queue messageQueue;
};

}  // namespace tovar
