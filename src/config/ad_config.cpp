#include "config/ad_config.h"

namespace TovarGames::Config {
namespace {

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

}  // namespace TovarGames::Config
