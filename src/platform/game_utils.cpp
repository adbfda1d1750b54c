/*
 * Supplies the clock, small text helpers and the player's account id. AppendEntry() writes one
 * escaped key/value pair for the header's DictionaryToJson() template, which adds the braces and
 * commas.
 */
#include "platform/game_utils.h"

#include <chrono>
#include <cstdio>

#include "engine/core/random_id.h"
#include "engine/store/player_prefs.h"
#include "platform/device_utils.h"

namespace TovarGames::Utils {
namespace {

// A JSON string body: quotes, backslashes and control characters escaped.
void AppendEscaped(std::string& out, std::string_view text) {
  for (char c : text) {
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      case '\b': out += "\\b"; break;
      case '\f': out += "\\f"; break;
      default:
        // Where char is signed, UTF-8 bytes from 0x80 up are negative; without the cast they would
        // pass this test and be escaped instead of copied.
        if (static_cast<unsigned char>(c) < 0x20) {
          char buf[8] = {};
          std::snprintf(buf, sizeof buf, "\\u%04x", static_cast<unsigned>(static_cast<unsigned char>(c)));
          out += buf;
        } else {
          out += c;
        }
    }
  }
}

}  // namespace

std::int64_t GameUtils::CurrentTimeMillis() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

std::string GameUtils::Capitialize(std::string_view s) {
  if (s.empty()) return "";
  std::string out(s);
  // Only ASCII a to z changes; a digit or a UTF-8 lead byte stays as it is.
  if (out[0] >= 'a' && out[0] <= 'z') out[0] = static_cast<char>(out[0] - 'a' + 'A');
  return out;
}

void GameUtils::AppendEntry(std::string& out, std::string_view key, std::string_view value) {
  out += '"';
  AppendEscaped(out, key);
  out += "\": \"";
  AppendEscaped(out, value);
  out += '"';
}

std::string GameUtils::NewAccountId() {
  std::string id = engine::NewUuid();
  std::erase(id, '-');
  return id;
}

std::string GameUtils::GetAccount() {
  std::string account = DeviceUtils::getDeviceIdfa();
  // The device id is returned without being stored, so it takes precedence on each call even when
  // an id was generated earlier.
  if (!account.empty()) return account;
  account = engine::PlayerPrefs::GetString(AccountKey, "");
  if (!account.empty()) return account;
  account = NewAccountId();
  // Stored so that the next call without a device id finds the same account.
  engine::PlayerPrefs::SetString(AccountKey, account);
  return account;
}

std::string GameUtils::GetUserLabel() { return engine::PlayerPrefs::GetString(UserLabelKey, ""); }

}  // namespace TovarGames::Utils
