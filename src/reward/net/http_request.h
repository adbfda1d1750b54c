// TovarGames::Net::HTTPRequest / HTTPResponse (also in tovar): one asynchronous HTTPS request on
// the engine's HTTP client, completed exactly once through its callback.
//
//   auto request = std::make_shared<HTTPRequest>(url, "post", timeoutMs, callback);
//   request->AddHeader(name, value)      a repeated name replaces the value
//   request->SetPostBytes(bytes)         the body of a POST
//   request->SetFailureHook(fn)          called (with no arguments) whenever the request ends with
//                                        ERR_EXCEPTION, and once more, first, when the body could
//                                        not be written; only the reward transport sets one
//   request->Start()                     blocks for the whole exchange: call it on a worker thread
// Completion (on the thread that ran Start):
//   status 200      the callback gets StatusCode() 200 and the body (GetResponseBytes())
//   other status    the callback gets that status, no body and an empty Error()
//   failure         ERR_EXCEPTION (-1) with the failure text as Error(): connection, timeout,
//                   certificate, a URL that is not https (refused, logged), a 200 body larger
//                   than kMaxResponseBytes
// Every non-200 completion logs "Handle Http Callback, code:{0} content:{1}". Bodies and header
// values are never logged. The method is stored upper-cased; only POST sends the body, as
// "application/octet-stream" unless a Content-Type header is given.
#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <optional>
#include <string>

#include "reward/net/byte_buffer.h"

namespace engine {
struct HttpResponse;
}

namespace TovarGames::Net {

// Reward and report replies are small JSON records: a reply larger than this fails the request,
// cut off while it arrives.
inline constexpr std::size_t kMaxResponseBytes = 1024u * 1024u;

class HTTPResponse {
 public:
  HTTPResponse(int status, std::optional<Bytes> body, std::string errorText)
      : statusCode(status), responseBytes(std::move(body)), error(std::move(errorText)) {}

  int StatusCode() const { return statusCode; }
  const std::optional<Bytes>& GetResponseBytes() const { return responseBytes; }
  std::optional<std::string> GetResponseText() const;
  const std::string& Error() const { return error; }

 private:
  int statusCode = 0;
  std::optional<Bytes> responseBytes;
  std::string error;
};

class HTTPRequest {
 public:
  static constexpr int ERR_EXCEPTION = -1;
  using Callback = std::function<void(const HTTPResponse&)>;

  HTTPRequest(std::string requestUrl, const std::string& requestMethod, int timeoutMs, Callback done);

  void AddHeader(const std::string& key, const std::string& value) { headers[key] = value; }
  void SetPostBytes(Bytes bytes) { postBytes = std::move(bytes); }
  void SetFailureHook(std::function<void()> hook) { failureHook = std::move(hook); }
  void Start();

  std::string url;
  int timeout = 0;
  std::string method;
  Callback callback;
  std::map<std::string, std::string> headers;
  Bytes postBytes;

 private:
  void OnResponse(const engine::HttpResponse& response);
  void CallBack(int status, const std::string& text);
  std::function<void()> failureHook;
  bool done_ = false;
};

// Whether the URL is an https address.
bool IsHttpsUrl(const std::string& url);

}  // namespace TovarGames::Net

namespace tovar {
using TovarGames::Net::HTTPRequest;
using TovarGames::Net::HTTPResponse;
}  // namespace tovar
