// engine/net: HTTP and HTTPS requests on libcurl.
//
//   engine::HttpRequest req{.method = "POST", .url = "...", .headers = {{"k", "v"}}, .body = "...",
//                           .timeoutSeconds = 10};
//   engine::HttpClient::Send(req, [](const engine::HttpResponse& r) { ... });  // completion on a worker thread
//   engine::HttpClient::SendSync(req)             blocking, for tools and worker code
//   engine::HttpClient::SetCaBundle(path)         trust only this CA file ("" = the system's store)
//   engine::HttpClient::CaBundle()                the file set, "" for the system's store
//   engine::HttpClient::LoggableUrl(url)         scheme, host and path: no query, fragment or credentials
//   engine::HttpClient::CancelAll()               at quit: aborts every transfer in flight at once and
//                                                 fails every request sent until Resume()
//   engine::HttpClient::Resume()                  requests go out again (a new run in the same process)
//   engine::HttpClient::SetTrace(fn)              fn(line) gets curl's informational lines of every
//                                                 transfer (connecting, TLS set-up and certificate
//                                                 checks: "CAfile: ...", "CApath: none"), never headers
//                                                 or bodies; {} turns it off. For diagnosing connections.
//   response.Header("content-type")               case-insensitive header lookup, "" when absent
// HTTPS always validates the certificate chain and the host name; there is no switch to turn
// that off. A transport failure (refused, timeout, TLS, bad request) gives ok == false with error
// text "curl error N: ..."; any HTTP status gives ok == true with that status.
//
// Any method token is sent as given ("GET", "POST", "PUT", "HEAD", ...); a body is sent for every
// method but GET and HEAD when non-empty (always for POST). Only GET follows redirects (at most 5).
// timeoutSeconds bounds the whole exchange (<= 0 uses 10 s); connecting is bounded by the smaller
// of it and 10 s. Only http and https URLs are accepted. Header names and values with line breaks
// are refused. Failures are logged as a warning with the method and the URL without its query
// string or credentials; bodies and header values are never logged. Send runs the exchange
// through WorkerPool::Run and calls done on that worker thread; post to MainThreadDispatcher to
// get back to the game. Thread-safe.
//
// Size: a reply body larger than request.maxBodyBytes is a failed request ("the reply is larger
// than N bytes"), cut off as soon as the declared length or the bytes received pass the limit,
// so it never sits in memory whole; each use sets the limit that fits its replies. Reply headers
// are bounded by kHttpMaxHeaderBytes the same way.
// Trust and reuse: each thread keeps one curl multi handle for its life, which caches the
// certificate store it loaded (for 24 hours, anew when the CA file set changes) and keeps open
// connections for the next request to the same server. The system's store is its bundle file
// (/etc/ssl/certs/ca-certificates.crt on Debian), not the hashed folder, so the trace says
// "CApath: none" either way; a request whose store came from the cache traces no CAfile line.
// Cancelling: transfers wait on their sockets in curl's multi interface, and CancelAll wakes
// them (curl_multi_wakeup), so a transfer in flight ends within a few milliseconds; its done
// callback still runs, with ok == false and error "cancelled: the application is quitting".
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace engine {

// Reply body limit of a request that sets none.
inline constexpr std::size_t kHttpDefaultMaxBodyBytes = 4u << 20;
// All header lines of a reply together.
inline constexpr std::size_t kHttpMaxHeaderBytes = 64u << 10;

struct HttpRequest {
  std::string method = "GET";
  std::string url;
  std::vector<std::pair<std::string, std::string>> headers;
  std::string body;
  double timeoutSeconds = 10.0;
  std::size_t maxBodyBytes = kHttpDefaultMaxBodyBytes;  // a larger reply fails the request
};

struct HttpResponse {
  bool ok = false;          // the exchange completed (any status)
  long status = 0;          // HTTP status when ok
  std::string body;
  std::vector<std::pair<std::string, std::string>> headers;  // of the final response, in order
  std::string error;        // transport error text when !ok
  std::string Header(const std::string& name) const;  // case-insensitive, "" when absent
};

namespace HttpClient {
void Send(HttpRequest request, std::function<void(const HttpResponse&)> done);  // done on a worker thread
HttpResponse SendSync(const HttpRequest& request);                               // blocks the caller
void SetCaBundle(const std::string& path);                                       // "" = system store
std::string CaBundle();                                                          // the file set or ""
std::string LoggableUrl(const std::string& url);                                 // for logs
void CancelAll();                                                                // at quit
void Resume();
void SetTrace(std::function<void(const std::string&)> fn);                       // {} = off
}  // namespace HttpClient

}  // namespace engine
