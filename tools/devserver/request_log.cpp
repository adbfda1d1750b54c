/*
 * Prints each request as one console line and keeps a JSON entry of it in a bounded queue that can
 * be read back. One mutex covers both the console and the queue, so lines from parallel handlers
 * do not mix and their order matches the queue.
 */
#include "request_log.h"

#include <iostream>

namespace devserver {

void RequestLog::Record(const std::string& protocol, const httplib::Request& req, int status,
                        const std::string& detail) {
  nlohmann::json query = nlohmann::json::object();
  // A parameter given twice keeps the last value.
  for (const auto& [key, value] : req.params) query[key] = value;
  nlohmann::json entry = {{"protocol", protocol}, {"method", req.method}, {"path", req.path},
                          {"query", query},       {"status", status},     {"detail", detail}};
  std::lock_guard lock(mutex_);
  std::cout << "[" << protocol << "] " << req.method << " " << req.path;
  if (!detail.empty()) std::cout << " " << detail;
  std::cout << " -> " << status << std::endl;
  entries_.push_back(std::move(entry));
  // Each call adds one entry, so dropping one is enough to hold the limit.
  if (entries_.size() > 1000) entries_.pop_front();
}

nlohmann::json RequestLog::Recent() const {
  std::lock_guard lock(mutex_);
  nlohmann::json list = nlohmann::json::array();
  for (const auto& entry : entries_) list.push_back(entry);
  return list;
}

void RequestLog::Print(const std::string& text) {
  std::lock_guard lock(mutex_);
  std::cout << text << std::endl;
}

}  // namespace devserver
