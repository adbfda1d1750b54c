#include "engine/net/http_client.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <exception>
#include <filesystem>
#include <memory>
#include <mutex>
#include <set>
#include <string_view>

#include "engine/core/guarded_call.h"
#include "engine/core/strings.h"
#include "engine/log/log.h"
#include "engine/threads/main_thread_dispatcher.h"

namespace engine {
namespace {

constexpr double kDefaultTimeoutSeconds = 10.0;
constexpr long kMaxConnectMs = 10000;
constexpr long kMaxRedirects = 5;

struct CaState {
  std::mutex mutex;
  std::string path;
};

CaState& Ca() {
  static CaState state;
  return state;
}

// Transfers in flight, so CancelAll can wake them; a transfer leaves before its handle is freed.
struct Transfers {
  std::mutex mutex;
  std::set<CURLM*> active;
  bool cancelled = false;  // from CancelAll until Resume
};

Transfers& InFlight() {
  static Transfers transfers;
  return transfers;
}

constexpr const char* kCancelledText = "cancelled: the application is quitting";

// How long one wait on the sockets may last before curl's timers are looked at again.
constexpr int kPollMs = 1000;

struct EasyCleanup { void operator()(CURL* curl) const { curl_easy_cleanup(curl); } };
struct MultiCleanup { void operator()(CURLM* multi) const { curl_multi_cleanup(multi); } };
struct ListFree { void operator()(curl_slist* list) const { curl_slist_free_all(list); } };

bool GlobalInit() {
  static std::once_flag once;
  static bool ready = false;
  std::call_once(once, [] {
    CURLcode code = curl_global_init(CURL_GLOBAL_DEFAULT);
    ready = code == CURLE_OK;
    if (!ready) Log::Error(std::string("HTTP: curl_global_init failed: ") + curl_easy_strerror(code));
  });
  return ready;
}

// RFC 9110 token: what a method or a header name may consist of.
bool IsToken(std::string_view text) {
  static constexpr std::string_view kExtra = "!#$%&'*+-.^_`|~";
  return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || kExtra.find(c) != std::string_view::npos;
  });
}

bool IsSafeHeaderValue(std::string_view value) {
  return value.find_first_of(std::string_view("\r\n\0", 3)) == std::string_view::npos;
}

// The URL as it may appear in a log: no query, fragment or user credentials.
std::string LoggableUrl(const std::string& url) {
  std::string text = url.substr(0, url.find_first_of("?#"));
  std::size_t scheme = text.find("://");
  std::size_t authority = scheme == std::string::npos ? 0 : scheme + 3;
  std::size_t pathStart = text.find('/', authority);
  std::size_t at = text.rfind('@', pathStart == std::string::npos ? std::string::npos : pathStart);
  if (at != std::string::npos && at >= authority) text.erase(authority, at + 1 - authority);
  std::replace_if(text.begin(), text.end(), [](char c) { return std::iscntrl(static_cast<unsigned char>(c)) != 0; }, '?');
  return text;
}

HttpResponse Failure(const HttpRequest& request, std::string error) {
  Log::Warning("HTTP " + request.method + " " + LoggableUrl(request.url) + " failed: " + error);
  HttpResponse response;
  response.error = std::move(error);
  return response;
}

// Refuses what would let a caller's data change the shape of the request.
std::string CheckRequest(const HttpRequest& request) {
  if (!IsToken(request.method)) return "invalid HTTP method";
  if (request.url.empty()) return "empty URL";
  for (const auto& [name, value] : request.headers) {
    if (!IsToken(name)) return "invalid header name";
    if (!IsSafeHeaderValue(value)) return "invalid value for header " + name;
  }
  return {};
}

long TimeoutMs(const HttpRequest& request) {
  double seconds = request.timeoutSeconds;
  if (!std::isfinite(seconds) || seconds <= 0) {
    Log::Warning("HTTP " + request.method + " " + LoggableUrl(request.url) + ": invalid timeout, using the default");
    seconds = kDefaultTimeoutSeconds;
  }
  return static_cast<long>(std::clamp(std::llround(seconds * 1000.0), 1LL, 24LL * 3600 * 1000));
}

// Nothing thrown may unwind through curl: a callback that fails answers short, which aborts the
// transfer with a write error.
void Silently(const std::exception*) {}

struct TraceState {
  std::mutex mutex;
  std::function<void(const std::string&)> fn;
};

TraceState& Trace() {
  static TraceState state;
  return state;
}

// Only curl's own informational text goes to the trace.
int OnDebug(CURL*, curl_infotype type, char* data, std::size_t size, void* user) {
  if (type != CURLINFO_TEXT) return 0;
  const auto& fn = *static_cast<const std::function<void(const std::string&)>*>(user);
  std::string_view line(data, size);
  while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.remove_suffix(1);
  // A failing trace must not end the transfer.
  GuardedCall([&] { fn(std::string(Trim(line))); }, Silently);
  return 0;
}

// What the body and header callbacks fill, with their limits.
struct Reply {
  HttpResponse& response;
  std::size_t maxBodyBytes;
  std::size_t headerBytes = 0;
  bool bodyTooLarge = false;
  bool headersTooLarge = false;
};

std::size_t OnBody(char* data, std::size_t size, std::size_t count, void* user) {
  auto& reply = *static_cast<Reply*>(user);
  const std::size_t n = size * count;
  // Returning short aborts the transfer with a write error.
  if (n > reply.maxBodyBytes - std::min(reply.maxBodyBytes, reply.response.body.size())) {
    reply.bodyTooLarge = true;
    return 0;
  }
  const bool kept = GuardedCall([&] { reply.response.body.append(data, n); }, Silently);
  return kept ? n : 0;
}

std::size_t OnHeader(char* data, std::size_t size, std::size_t count, void* user) {
  auto& reply = *static_cast<Reply*>(user);
  auto& headers = reply.response.headers;
  std::string_view line(data, size * count);
  reply.headerBytes += line.size();
  if (reply.headerBytes > kHttpMaxHeaderBytes) {
    reply.headersTooLarge = true;
    return 0;
  }
  const bool kept = GuardedCall([&] {
    if (StartsWithIgnoreCase(line, "HTTP/")) {
      // A new response starts (after a redirect or an interim 1xx): keep only the last one's.
      headers.clear();
    } else if (!line.empty() && (line.front() == ' ' || line.front() == '\t')) {
      // Obsolete line folding continues the previous value.
      std::string_view more = Trim(line);
      if (!headers.empty() && !more.empty()) headers.back().second.append(" ").append(more);
    } else if (std::size_t colon = line.find(':'); colon != std::string_view::npos) {
      std::string_view name = Trim(line.substr(0, colon));
      if (!name.empty()) headers.emplace_back(std::string(name), std::string(Trim(line.substr(colon + 1))));
    }
  }, Silently);
  return kept ? size * count : 0;
}

// How long a thread's multi handle keeps the certificate store it loaded (curl's default).
constexpr long kCaCacheSeconds = 24L * 3600;

// One multi handle per thread, kept for the thread's life: curl caches the loaded certificate
// store (and open connections) in it, so a retried HTTPS attempt does not parse the CA file again.
CURLM* ThreadMulti() {
  thread_local std::unique_ptr<CURLM, MultiCleanup> multi(curl_multi_init());
  return multi.get();
}

// One easy handle per thread, reset for each request (curl_easy_reset keeps its connection and
// DNS caches); a request made while the thread's handle is busy gets a handle of its own.
class ThreadEasy {
 public:
  ThreadEasy() {
    thread_local std::unique_ptr<CURL, EasyCleanup> kept(curl_easy_init());
    thread_local bool busy = false;
    if (kept && !busy) {
      curl_easy_reset(kept.get());
      busy_ = &busy;
      busy = true;
      curl_ = kept.get();
    } else {
      own_.reset(curl_easy_init());
      curl_ = own_.get();
    }
  }
  ~ThreadEasy() {
    if (busy_) *busy_ = false;
  }
  ThreadEasy(const ThreadEasy&) = delete;
  ThreadEasy& operator=(const ThreadEasy&) = delete;
  CURL* get() const { return curl_; }

 private:
  std::unique_ptr<CURL, EasyCleanup> own_;
  bool* busy_ = nullptr;
  CURL* curl_ = nullptr;
};

// Runs the transfer in the thread's multi handle, registered so CancelAll can wake it.
CURLcode Perform(CURL* curl, bool& cancelled) {
  CURLM* multi = ThreadMulti();
  if (!multi || curl_multi_add_handle(multi, curl) != CURLM_OK) return CURLE_FAILED_INIT;
  Transfers& transfers = InFlight();
  {
    std::lock_guard lock(transfers.mutex);
    cancelled = transfers.cancelled;
    if (!cancelled) transfers.active.insert(multi);
  }
  CURLcode result = CURLE_OK;
  while (!cancelled) {
    int running = 0;
    if (curl_multi_perform(multi, &running) != CURLM_OK) {
      result = CURLE_FAILED_INIT;
      break;
    }
    if (running == 0) {
      int left = 0;
      while (CURLMsg* message = curl_multi_info_read(multi, &left))
        if (message->msg == CURLMSG_DONE && message->easy_handle == curl) result = message->data.result;
      break;
    }
    {
      std::lock_guard lock(transfers.mutex);
      cancelled = transfers.cancelled;
    }
    // A CancelAll from now on wakes this wait.
    if (!cancelled && curl_multi_poll(multi, nullptr, 0, kPollMs, nullptr) != CURLM_OK) {
      result = CURLE_FAILED_INIT;
      break;
    }
  }
  {
    std::lock_guard lock(transfers.mutex);
    transfers.active.erase(multi);
  }
  curl_multi_remove_handle(multi, curl);
  return result;
}

}  // namespace

std::string HttpResponse::Header(const std::string& name) const {
  for (const auto& [key, value] : headers)
    if (EqualsIgnoreCase(key, name)) return value;
  return {};
}

namespace HttpClient {

void Send(HttpRequest request, std::function<void(const HttpResponse&)> done) {
  WorkerPool::Run([request = std::move(request), done = std::move(done)] {
    HttpResponse response = SendSync(request);
    if (!done) return;
    GuardedCall([&] { done(response); }, [](const std::exception* e) {
      Log::Exception(e ? std::string("HTTP completion threw: ") + e->what()
                       : std::string("HTTP completion threw an unknown exception"));
    });
  });
}

HttpResponse SendSync(const HttpRequest& request) {
  if (std::string problem = CheckRequest(request); !problem.empty()) return Failure(request, problem);
  if (!GlobalInit()) return Failure(request, "curl is not available");
  ThreadEasy handle;
  if (!handle.get()) return Failure(request, "curl_easy_init failed");
  CURL* curl = handle.get();

  HttpResponse response;
  char errorText[CURL_ERROR_SIZE] = {};
  curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorText);
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(curl, CURLOPT_URL, request.url.c_str());
  curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");

  long timeoutMs = TimeoutMs(request);
  curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, timeoutMs);
  curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, std::min(timeoutMs, kMaxConnectMs));

  curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
  // The file replaces the system's store instead of adding to it. The system's store is its
  // bundle file alone (it holds every certificate of the hashed folder): curl caches a store
  // only when it comes from one file.
  std::string caBundle = CaBundle();
  if (!caBundle.empty()) curl_easy_setopt(curl, CURLOPT_CAINFO, caBundle.c_str());
  curl_easy_setopt(curl, CURLOPT_CAPATH, static_cast<char*>(nullptr));
  curl_easy_setopt(curl, CURLOPT_CA_CACHE_TIMEOUT, kCaCacheSeconds);

  const std::string& method = request.method;
  if (method == "GET" && request.body.empty()) {
    curl_easy_setopt(curl, CURLOPT_HTTPGET, 1L);
  } else if (method == "HEAD") {
    curl_easy_setopt(curl, CURLOPT_NOBODY, 1L);
  } else {
    if (method == "POST" || !request.body.empty()) {
      curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body.size()));
      curl_easy_setopt(curl, CURLOPT_POSTFIELDS, request.body.data());
    }
    if (method != "POST") curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, method.c_str());
  }
  curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, method == "GET" ? 1L : 0L);
  curl_easy_setopt(curl, CURLOPT_MAXREDIRS, kMaxRedirects);

  curl_slist* rawList = nullptr;
  bool hasExpect = false;
  for (const auto& [name, value] : request.headers) {
    hasExpect = hasExpect || EqualsIgnoreCase(name, "Expect");
    // "Name;" is curl's way to send a header with an empty value ("Name:" would remove it).
    std::string line = value.empty() ? name + ";" : name + ": " + value;
    if (curl_slist* next = curl_slist_append(rawList, line.c_str())) rawList = next;
  }
  // No "Expect: 100-continue" round trip before larger bodies.
  if (!hasExpect) {
    if (curl_slist* next = curl_slist_append(rawList, "Expect:")) rawList = next;
  }
  std::unique_ptr<curl_slist, ListFree> headerList(rawList);
  curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headerList.get());

  std::function<void(const std::string&)> trace;
  {
    TraceState& state = Trace();
    std::lock_guard lock(state.mutex);
    trace = state.fn;
  }
  if (trace) {
    curl_easy_setopt(curl, CURLOPT_DEBUGFUNCTION, &OnDebug);
    curl_easy_setopt(curl, CURLOPT_DEBUGDATA, &trace);
    curl_easy_setopt(curl, CURLOPT_VERBOSE, 1L);
  }

  Reply reply{response, request.maxBodyBytes};
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &OnBody);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, &reply);
  curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, &OnHeader);
  curl_easy_setopt(curl, CURLOPT_HEADERDATA, &reply);
  // A declared length over the limit ends the transfer before the body comes.
  curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(request.maxBodyBytes));

  bool cancelled = false;
  CURLcode code = Perform(curl, cancelled);
  if (cancelled) return Failure(request, kCancelledText);
  if (reply.bodyTooLarge || code == CURLE_FILESIZE_EXCEEDED)
    return Failure(request, "the reply is larger than " + std::to_string(request.maxBodyBytes) + " bytes");
  if (reply.headersTooLarge)
    return Failure(request, "the reply's headers are larger than " + std::to_string(kHttpMaxHeaderBytes) + " bytes");
  if (code != CURLE_OK) {
    std::string_view detail = Trim(errorText[0] != '\0' ? std::string_view(errorText) : curl_easy_strerror(code));
    return Failure(request, "curl error " + std::to_string(static_cast<int>(code)) + ": " + std::string(detail));
  }
  curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &response.status);
  response.ok = true;
  return response;
}

std::string LoggableUrl(const std::string& url) { return engine::LoggableUrl(url); }

void SetCaBundle(const std::string& path) {
  std::error_code ec;
  if (!path.empty() && !std::filesystem::is_regular_file(path, ec))
    Log::Warning("HTTP: CA bundle not found: " + path);
  CaState& ca = Ca();
  std::lock_guard lock(ca.mutex);
  ca.path = path;
}

std::string CaBundle() {
  CaState& ca = Ca();
  std::lock_guard lock(ca.mutex);
  return ca.path;
}

void CancelAll() {
  Transfers& transfers = InFlight();
  std::lock_guard lock(transfers.mutex);
  transfers.cancelled = true;
  for (CURLM* multi : transfers.active) curl_multi_wakeup(multi);
}

void SetTrace(std::function<void(const std::string&)> fn) {
  TraceState& state = Trace();
  std::lock_guard lock(state.mutex);
  state.fn = std::move(fn);
}

void Resume() {
  Transfers& transfers = InFlight();
  std::lock_guard lock(transfers.mutex);
  transfers.cancelled = false;
}

}  // namespace HttpClient
}  // namespace engine
