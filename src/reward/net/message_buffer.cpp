/*
 * Fills and empties a locked FIFO of replies. Messages are pushed at the back and taken from the
 * front, and both sides refresh the atomic count under the lock, which lets HasBufferedMessage
 * poll without locking.
 */
#include "reward/net/message_buffer.h"

#include <exception>

#include "engine/log/log.h"

namespace tovar {

Message MessageBuffer::GetBufferedMessage() {
  std::lock_guard lock(messageQueue.lock);
  if (messageQueue.messages.empty()) return Message({}, {});
  Message message = std::move(messageQueue.messages.front());
  messageQueue.messages.pop_front();
  messageQueue.count = messageQueue.messages.size();
  return message;
}

void MessageBuffer::DecodeMsg(const std::optional<Bytes>& receiveBytes, const std::string& type) {
  if (!receiveBytes) return;
  DecodeMsg(*receiveBytes, type, receiveBytes->size(), &messageQueue);
}

void MessageBuffer::DecodeMsg(const Bytes& receiveBytes, const std::string& type, std::size_t size, Queue* msgQueue) {
  if (size < 1) return;
  try {
    // The bytes are copied before the lock is taken, so a failed allocation leaves the queue
    // untouched.
    Message message(type, receiveBytes);
    if (!msgQueue) return;
    std::lock_guard lock(msgQueue->lock);
    msgQueue->messages.push_back(std::move(message));
    msgQueue->count = msgQueue->messages.size();
  } catch (const std::exception& e) {
    engine::Log::Error(std::string("MessageBuffer.DecodeMsg: ") + e.what());
  }
}

}  // namespace tovar
