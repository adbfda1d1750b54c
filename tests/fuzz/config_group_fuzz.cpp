// The configuration group reader (the remote and the packaged configuration): a text either
// parses into a group whose entries can be chosen and written again, or is refused.
#include "config/game_config.h"
#include "config/game_config_group.h"
#include "fuzz/fuzz_support.h"

using Group = TovarGames::Config::GameConfigGroup<NewLogic::Config::GameConfig>;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::QuietLog();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string error;
  const std::optional<Group> group = Group::Parse(std::string(fuzz::Text(data, size)), error);
  if (!group) {
    FUZZ_CHECK(!error.empty());
    return 0;
  }
  FUZZ_CHECK(!group->configs.empty());
  const auto chosen = group->GetConfigByLabel("fuzz", [] { return 50; });
  FUZZ_CHECK(chosen != nullptr);
  group->ToJson().dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  return 0;
}
