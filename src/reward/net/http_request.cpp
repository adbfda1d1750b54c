/*
 * Runs one HTTPS exchange on the calling thread and turns its outcome into an HTTPResponse for the
 * caller's callback. Start refuses other schemes, copies the public fields into an engine request
 * and hands the blocking result to OnResponse. Transport failures and statuses other than 200 go
 * on to CallBack, while a 200 is delivered directly with its body. Both ends set done_ before they
 * run the callback, so an exception after delivery cannot lead to a second one through CallBack.
 */
#include "reward/net/http_request.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <exception>

#include "engine/core/guarded_call.h"
#include "engine/log/log.h"
#include "engine/net/http_client.h"

namespace TovarGames::Net {
namespace {

// curl's codes for a request whose body could not be sent (send error, upload failed).
constexpr int kCurlSendError = 55;
constexpr int kCurlUploadFailed = 25;

constexpr const char* kContentType = "Content-Type";
// The type a body of raw bytes is sent with when the caller gives none.
constexpr const char* kRawBodyType = "application/octet-stream";

// The curl code in the engine client's "curl error N: ..." failure text, 0 when there is none.
int CurlCode(const std::string& error) {
  constexpr std::string_view kPrefix = "curl error ";
  if (!std::string_view(error).starts_with(kPrefix)) return 0;
  // atoi stops at the first character that is not a digit, so "curl error 55: failed" gives 55.
  return std::atoi(error.c_str() + kPrefix.size());
}

std::string Upper(std::string text) {
  // The unsigned char parameter matters: toupper is undefined for the negative values a plain char
  // can hold.
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return text;
}

}  // namespace

std::optional<std::string> HTTPResponse::GetResponseText() const {
  if (!responseBytes) return std::nullopt;
  return std::string(responseBytes->begin(), responseBytes->end());
}

bool IsHttpsUrl(const std::string& url) {
  constexpr std::string_view kScheme = "https://";
  return url.size() > kScheme.size() &&
         std::equal(kScheme.begin(), kScheme.end(), url.begin(),
                    [](char a, char b) { return a == std::tolower(static_cast<unsigned char>(b)); });
}

HTTPRequest::HTTPRequest(std::string requestUrl, const std::string& requestMethod, int timeoutMs, Callback done)
    : url(std::move(requestUrl)), timeout(timeoutMs), method(Upper(requestMethod)), callback(std::move(done)) {}

void HTTPRequest::Start() {
  if (!IsHttpsUrl(url)) {
    engine::Log::Error("HTTPRequest: refusing " + engine::HttpClient::LoggableUrl(url) + ": only https addresses are allowed");
    CallBack(ERR_EXCEPTION, "plain http refused");
    return;
  }
  engine::HttpRequest request;
  request.method = method;
  request.url = url;
  // The floating divisor keeps fractions of a second: 1500 ms becomes 1.5.
  request.timeoutSeconds = timeout / 1000.0;
  request.maxBodyBytes = kMaxResponseBytes;  // cut off while it arrives: never held whole
  for (const auto& [key, value] : headers) request.headers.emplace_back(key, value);
  if (method == "POST") {
    request.body.assign(postBytes.begin(), postBytes.end());
    // curl would label a body of no declared type as a form.
    if (!headers.contains(kContentType)) request.headers.emplace_back(kContentType, kRawBodyType);
  }
  // An exception thrown by SendSync ends as ERR_EXCEPTION, so the caller still hears about the
  // request.
  engine::GuardedCall([&] { OnResponse(engine::HttpClient::SendSync(request)); },
                      [&](const std::exception* e) { CallBack(ERR_EXCEPTION, e ? e->what() : "failed"); });
}

void HTTPRequest::OnResponse(const engine::HttpResponse& response) {
  if (!response.ok) {
    const int code = CurlCode(response.error);
    if (code == kCurlSendError || code == kCurlUploadFailed) {
      engine::Log::Error("HTTPRequest: writing the body failed: " + response.error);
      engine::Log::Error("HttpRequest  Time  Out ");
      if (failureHook) engine::GuardedCall(failureHook);
    }
    CallBack(ERR_EXCEPTION, response.error);
    return;
  }
  // Other success codes are treated like errors here: a 204 reaches the callback as its status
  // without a body.
  if (response.status != 200) {
    CallBack(static_cast<int>(response.status), "");
    return;
  }
  done_ = true;
  if (callback)
    engine::GuardedCall([&] { callback(HTTPResponse(200, Bytes(response.body.begin(), response.body.end()), "")); });
}

void HTTPRequest::CallBack(int status, const std::string& text) {
  if (done_) return;
  done_ = true;
  engine::Log::Info("Handle Http Callback, code:" + std::to_string(status) + " content:" + text);
  // The hook hears only ERR_EXCEPTION. A status such as 500 reaches the callback alone, which has
  // to check StatusCode() itself.
  if (status == ERR_EXCEPTION && failureHook) engine::GuardedCall(failureHook);
  if (callback) engine::GuardedCall([&] { callback(HTTPResponse(status, std::nullopt, text)); });
}

}  // namespace TovarGames::Net
