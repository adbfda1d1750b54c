// TovarGames::Utils::GameUtils: clock, text and identity helpers shared by the library code.
//
//   GameUtils::CurrentTimeMillis()     milliseconds since 1970-01-01 00:00:00 UTC
//   GameUtils::Capitialize(s)          first character upper-cased ("max" -> "Max"), "" stays ""
//   GameUtils::DictionaryToJson(map)   {"a": "1","b": "x"} in the map's order; quotes, backslashes
//                                      and control characters escaped
//   GameUtils::GetAccount()            device id, else the stored "tovar_account", else a new one
//   GameUtils::GetUserLabel()          the stored "userLabel", "" when absent
//   Shared preference keys: CommonUtils_UDID, CommonUtils_PlayerID, CommonUtils_UserType
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace TovarGames::Utils {

class GameUtils {
 public:
  static inline const std::string CommonUtils_UDID = "__CommonUtils_UDID___";
  static inline const std::string CommonUtils_PlayerID = "PlayerId";
  static inline const std::string CommonUtils_UserType = "Red_User_Type";
  static inline const std::string UserLabelKey = "userLabel";
  static inline const std::string AccountKey = "tovar_account";

  static std::int64_t CurrentTimeMillis();
  static std::string Capitialize(std::string_view s);
  // Any range of key/value pairs: std::map, std::vector<std::pair<...>>, ...
  template <class Map>
  static std::string DictionaryToJson(const Map& dict) {
    std::string out = "{";
    bool first = true;
    for (const auto& [key, value] : dict) {
      if (!first) out += ',';
      first = false;
      AppendEntry(out, key, value);
    }
    out += '}';
    return out;
  }
  static std::string GetAccount();
  static std::string GetUserLabel();
  static std::string NewAccountId();  // a random GUID as 32 lower-case hexadecimal digits

 private:
  static void AppendEntry(std::string& out, std::string_view key, std::string_view value);
};

}  // namespace TovarGames::Utils
