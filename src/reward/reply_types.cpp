/*
 * Turns a reply's kind and text into a filled record. DecodeReply looks up a factory by name,
 * parses the text within size and depth limits, and creates the record only once the value is
 * known to be an object. Failures along that path are thrown as std::runtime_error.
 */
#include "reward/reply_types.h"

#include <functional>
#include <map>
#include <stdexcept>
#include <utility>

#include "engine/json/bounded_json.h"

namespace tovar {
namespace {

using Factory = std::function<std::unique_ptr<GCBase>()>;

// R must be default constructible and convertible to GCBase by unique_ptr, since the lambda
// returns the base pointer.
template <class R>
std::pair<std::string, Factory> Entry(const char* name) {
  return {name, [] { return std::make_unique<R>(); }};
}

// Reply record types by short name; full names are "tovar." + short name.
const std::map<std::string, Factory, std::less<>>& Factories() {
  // Built on the first call and never changed, so the pointers FindFactory returns stay valid.
  // std::less<> permits lookup by string_view without a temporary string.
  static const std::map<std::string, Factory, std::less<>> factories = {
      Entry<GCLogin>("GCLogin"),           Entry<GCLookAd>("GCLookAd"),         Entry<GCCash>("GCCash"),
      Entry<GCCashTrigger>("GCCashTrigger"), Entry<GCCashRecord>("GCCashRecord"),
  };
  return factories;
}

const Factory* FindFactory(const std::string& kind) {
  constexpr std::string_view kNamespace = "tovar.";
  const auto& factories = Factories();
  // The full type name first, then the short one.
  if (std::string_view(kind).starts_with(kNamespace)) {
    if (auto it = factories.find(std::string_view(kind).substr(kNamespace.size())); it != factories.end())
      return &it->second;
  }
  // The fallback ignores the prefix: "x.y.GCCash" finds GCCash, and a kind without a dot is looked
  // up whole.
  const std::size_t dot = kind.rfind('.');
  const std::string_view shortName = dot == std::string::npos ? std::string_view(kind) : std::string_view(kind).substr(dot + 1);
  if (auto it = factories.find(shortName); it != factories.end()) return &it->second;
  return nullptr;
}

}  // namespace

nlohmann::json ParseReplyJson(std::string_view text) {
  engine::JsonParse parsed = engine::ParseBoundedJson(text, TovarGames::Net::kMaxResponseBytes, kMaxReplyDepth);
  if (!parsed.ok()) throw std::runtime_error("reply is " + parsed.error);
  return std::move(parsed.value);
}

std::unique_ptr<GCBase> DecodeReply(const std::string& kind, std::string_view text) {
  // Checked before parsing, so an unknown kind fails without reading the text.
  const Factory* factory = FindFactory(kind);
  if (!factory) throw std::runtime_error("no reply record for kind " + kind);
  const nlohmann::json obj = ParseReplyJson(text);
  if (!obj.is_object()) throw std::runtime_error(std::string("reply is a JSON ") + obj.type_name() + ", not an object");
  std::unique_ptr<GCBase> record = (*factory)();
  record->FromJson(obj);
  return record;
}

bool IsKnownReplyKind(const std::string& kind) { return FindFactory(kind) != nullptr; }

}  // namespace tovar
