// RedPacketGameConfig: DefaultGameConfig plus the red envelope settings.
//
//   redPacketConfig                 the "redPacketConfig" object; none when absent
#pragma once

#include <optional>

#include "config/default_game_config.h"
#include "config/red_packet_config.h"

namespace TovarGames::Config {

class RedPacketGameConfig : public DefaultGameConfig {
 public:
  std::optional<tovar::RedPacketConfig> redPacketConfig;

  template <class Self, class F>
  static void Fields(Self& self, F&& field) {
    DefaultGameConfig::Fields(self, field);
    field("redPacketConfig", self.redPacketConfig);
  }
  void FromJson(const nlohmann::json& obj) { JsonFields::ReadRecord(obj, *this); }
  nlohmann::json ToJson() const { return JsonFields::WriteRecord(*this); }
};

}  // namespace TovarGames::Config
