// TovarGames::Net report senders: the framed fire-and-forget POST, and EventReport.
//
//   FrameReport(payload)             the framed body: payload + 00 00 00 00 while N + 4 <
//                                    Message::MaxMsgLen (32768); else 00 00, N + 8 as a 32-bit
//                                    big-endian length, payload, 00 00 (N + 8 bytes)
//   HttpReport::HttpPost(url, payload, timeOut)   POSTs FrameReport(payload) from a worker thread
//                                    and ignores the answer; failures are logged by the client,
//                                    never retried
//   HttpReport::severUrl, timeOut    base address (ends with "/"), 5000 ms
//   EventReport::GetInstance()       created on first use with the report server of
//                                    ServerSettings as severUrl
//   SendEvent(condition)             condition's bytes, unframed, to severUrl + "report/event"
//   Login(condition)                 the same to severUrl + "report/login"
//   FinishWithin(seconds)            at quit: what still waits after that long is not sent (a
//                                    record given later starts afresh)
// An EventReport posts its records one after the other, in the order they were given, from a
// worker thread (so the server stores them in that order); the caller only queues. A post that
// fails is not retried. At most kMaxWaitingRecords wait (a server that hangs for minutes); a
// record beyond that is dropped with a warning. With no report server configured (or a refused
// one) nothing is sent. Never logs a body.
#pragma once

#include <cstddef>
#include <memory>
#include <string>

#include "reward/net/byte_buffer.h"

namespace TovarGames::Net {

Bytes FrameReport(const Bytes& payload);

class HttpReport {
 public:
  static constexpr int kTimeoutMs = 5000;

  std::string severUrl;
  int timeOut = kTimeoutMs;

  static void HttpPost(const std::string& url, const Bytes& payload, int timeOut);
  // POSTs body as it is to url from a worker thread, ignoring the answer.
  static void PostRaw(const std::string& url, Bytes body, int timeOut);
};

class EventReport : public HttpReport {
 public:
  static constexpr std::size_t kMaxWaitingRecords = 2000;

  EventReport();
  static EventReport* GetInstance();
  void SendEvent(const std::string& condition);
  void Login(const std::string& condition);
  void FinishWithin(double seconds);

  struct Lane;

 private:
  void Post(const std::string& path, const std::string& condition);
  std::shared_ptr<Lane> lane_;  // shared with the worker that drains it
};

}  // namespace TovarGames::Net
