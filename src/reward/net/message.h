// tovar::Message: one received reply waiting for the main thread, and the framing constants.
//
//   Message(type, payload)   Type(): the reply kind ("tovar.GCLogin"), Payload(): the raw body
//   Message::MsgTypeLen 2, MsgSizeLen 2, MinMsgLen 4, MaxMsgLen 32768: reward request bodies
//   carry no header; MaxMsgLen is the size from which a framed report takes its long header.
#pragma once

#include <cstdint>
#include <string>
#include <utility>

#include "reward/net/byte_buffer.h"

namespace tovar {

class Message {
 public:
  static constexpr std::int32_t MsgTypeLen = 2;
  static constexpr std::int32_t MsgSizeLen = 2;
  static constexpr std::int32_t MinMsgLen = 4;
  static constexpr std::int32_t MaxMsgLen = 32768;

  Message(std::string type, Bytes payload) : mType(std::move(type)), mPayload(std::move(payload)) {}

  const std::string& Type() const { return mType; }
  const Bytes& Payload() const { return mPayload; }

 private:
  std::string mType;
  Bytes mPayload;
};

}  // namespace tovar
