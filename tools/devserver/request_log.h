// The development server's request log: one line per request on standard output, and the
// recent entries for GET /admin/log.
//
//   RequestLog log;
//   log.Record(protocol, req, status, detail)   prints "[config] GET /config version=1.0.0
//                                               time=1734... -> 200"
//   log.Recent()                                JSON array of {protocol, method, path, query,
//                                               status, detail}, oldest first (last 1000)
//   log.Print(text)                             a free line, under the same lock
#pragma once

#include <httplib.h>

#include <deque>
#include <mutex>
#include <string>

#include <nlohmann/json.hpp>

namespace devserver {

class RequestLog {
 public:
  void Record(const std::string& protocol, const httplib::Request& req, int status, const std::string& detail);
  nlohmann::json Recent() const;
  void Print(const std::string& text);

 private:
  mutable std::mutex mutex_;
  std::deque<nlohmann::json> entries_;
};

}  // namespace devserver
