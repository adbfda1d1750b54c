/*
 * Reads one ad network's JSON entry into a record after a depth check, and hands its
 * comma-separated id texts back as lists.
 */
#include "config/ad_config.h"

#include "engine/json/bounded_json.h"
#include "engine/log/log.h"

namespace TovarGames::Config {
namespace {

// Empty pieces are kept: "a,,b" gives "a", "", "b". A text without a comma comes back whole as the
// single part.
std::vector<std::string> SplitAtComma(const std::string& text) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  while (true) {
    const std::size_t comma = text.find(',', start);
    parts.push_back(text.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  return parts;
}

}  // namespace

std::vector<std::string> AdConfig::getRewardIDs() const { return SplitAtComma(rewardID); }

std::vector<std::string> AdConfig::getInterstitialIDs() const { return SplitAtComma(interstitialID); }

void AdConfig::FromJson(const nlohmann::json& obj) {
  // Copying or writing out a deep tree recurses once per level: such an entry never gets in.
  if (engine::JsonDeeperThan(obj, kMaxDepth)) {
    engine::Log::Error("AdConfig: an ad configuration nested deeper than " + std::to_string(kMaxDepth) +
                       " levels is refused");
    return;
  }
  // Reached only once the depth is known to be within kMaxDepth.
  JsonFields::ReadRecord(obj, *this);
}

// The -1 keeps the text on one line; false leaves non-ASCII characters unescaped.
std::string AdConfig::ToText() const { return ToJson().dump(-1, ' ', false, nlohmann::json::error_handler_t::replace); }

}  // namespace TovarGames::Config
