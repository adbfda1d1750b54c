// The byte buffer, the request bodies byte for byte, both report framings and the reply kinds.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "reward/cg_base.h"
#include "reward/net/byte_buffer.h"
#include "reward/net/http_report.h"
#include "reward/net/network_manager.h"
#include "reward_test_env.h"

namespace reward_test {
namespace {

using tovar::Bytes;

// Takes ints so that expected bytes can be written as plain hex or character literals without
// casts; each one is narrowed to 8 bits.
Bytes B(std::initializer_list<int> values) {
  Bytes out;
  for (int v : values) out.push_back(static_cast<std::uint8_t>(v));
  return out;
}

Bytes Text(const std::string& text) { return Bytes(text.begin(), text.end()); }

// What NetworkManager posts for a record.
std::string Body(const tovar::CGBase& record) {
  // The record goes through the same BuildBody step as a real post, so the expected strings below
  // cover the bytes added after the JSON as well as the JSON itself.
  const std::string json = record.ToJsonText();
  const Bytes body = tovar::NetworkManager::BuildBody(Text(json));
  return std::string(body.begin(), body.end());
}

// Built from a count, because a literal of NUL characters would convert to an empty std::string.
const std::string kZeros(4, '\0');

TEST(ByteBuffer, WritesReadsAndCompactsAsAStream) {
  tovar::ByteBuffer buffer(4);
  buffer.PutShort(0x1234);
  buffer.PutShort(0xABCDEF);  // only the low 16 bits
  EXPECT_EQ(buffer.Length(), 4);
  buffer.Flip();
  Bytes two(2);
  // Get reads as many bytes as its destination holds, here two, and the short comes out high byte
  // first: 0x1234 is 0x12, 0x34.
  buffer.Get(two);
  EXPECT_EQ(two, B({0x12, 0x34}));

  // Past its capacity the stream grows; reading 3 of 10 and compacting keeps the 7 unread ones.
  tovar::ByteBuffer ten(4);
  ten.Put(B({0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
  ten.SetPosition(0);
  Bytes three(3);
  ten.Get(three);
  ten.Compact();
  // Compacting leaves the position behind the unread bytes, 10 - 3 = 7, so the buffer has to be
  // flipped before they can be read.
  EXPECT_EQ(ten.Position(), 7);
  EXPECT_EQ(ten.Length(), 7);
  ten.Flip();
  // The filler 0xEE shows which bytes Get did not write: 7 are left for a destination of 10, so
  // the last three keep it.
  Bytes rest(10, 0xEE);
  ten.Get(rest);
  EXPECT_EQ(rest, B({3, 4, 5, 6, 7, 8, 9, 0xEE, 0xEE, 0xEE}));  // the tail is left as it was
  EXPECT_FALSE(ten.HasRemaining());

  // Compacting with nothing left clears; at position 0 it changes nothing.
  ten.Compact();
  EXPECT_EQ(ten.Length(), 0);
  tovar::ByteBuffer untouched(2);
  untouched.Put(B({1, 2}));
  untouched.Flip();
  untouched.Compact();
  EXPECT_EQ(untouched.Length(), 2);
  EXPECT_EQ(untouched.Remaining(), 2);
  // Writing inside the stream overwrites.
  untouched.Put(B({9}));
  // The position is 1 and the length still 2. Flip rewinds without cutting the length to the
  // position, which is why the old second byte 2 can still be read.
  untouched.Flip();
  Bytes back(2);
  untouched.Get(back);
  EXPECT_EQ(back, B({9, 2}));
}

TEST(RequestBodies, AreTheJsonTextFollowedByFourZeroBytes) {
  RewardWorld world;
  tovar::CGCashTrigger trigger("ali\"pay@example.com", "13800138000", "张三", 100.0f);
  // 0.1f is not exactly a tenth. Widened to a double before printing it would read
  // 0.10000000149011612; the expected text is the short form 0.1.
  tovar::CGCashTrigger odd("a", "1", "n", 0.1f);
  const struct {
    const char* name;
    // The temporaries bound here live as long as the array, because brace initialisation of an
    // aggregate extends them.
    const tovar::CGBase& record;
    std::string json;
  } cases[] = {
      {"cash", tovar::CGCash(), "{}"},
      {"record", tovar::CGCashRecord(), "{}"},
      {"look ad", tovar::CGLookAd(-1), "{\"currentPassedID\":-1}"},
      {"cash-out", trigger,
       "{\"cashNum\":100.0,\"aliPayAccount\":\"ali\\\"pay@example.com\",\"phoneNumber\":\"13800138000\","
       "\"realName\":\"张三\"}"},
      {"float", odd, "{\"cashNum\":0.1,\"aliPayAccount\":\"a\",\"phoneNumber\":\"1\",\"realName\":\"n\"}"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Body(c.record), c.json + kZeros);
  }
  // Two bytes of {} and four zeros, written as a number so that the check does not depend on
  // kZeros.
  EXPECT_EQ(Body(tovar::CGCash()).size(), 6u);
}

TEST(RequestBodies, LoginListsItsTenKeysInOrderAndNeverThePath) {
  RewardWorld world;
  tovar::CGLogin login;
  EXPECT_EQ(login.device, "android");
  EXPECT_EQ(login.deviceudid, tovar::NetworkManager::Instance()->GetUDID());
  EXPECT_EQ(login.realGamePackage, "com.kestrel.game");
  EXPECT_EQ(login.gamePackage, "com.kestrel.game");  // no manager: the real package
  EXPECT_EQ(login.Path(), "login/v2");

  // Every field gets a different value, so two swapped fields would show as well as a wrong key
  // order.
  login.device = "d", login.deviceidfa = "i", login.appversion = "1.0", login.deviceudid = "u";
  login.gamePackage = "g", login.realGamePackage = "r", login.channelId = "c";
  login.IMEI = "m", login.OAID = "o", login.Android_id = "a";
  EXPECT_EQ(Body(login),
            "{\"device\":\"d\",\"deviceidfa\":\"i\",\"appversion\":\"1.0\",\"deviceudid\":\"u\",\"gamePackage\":\"g\","
            "\"realGamePackage\":\"r\",\"channelId\":\"c\",\"IMEI\":\"m\",\"OAID\":\"o\",\"Android_id\":\"a\"}" +
                kZeros);
  EXPECT_EQ(login.ToJsonText().find("path"), std::string::npos);
}

TEST(RequestBodies, ReplyKindsAreTheTypeNamesWithCgTurnedIntoGc) {
  EXPECT_EQ(tovar::CGLogin::kPath, std::string("login/v2"));
  EXPECT_EQ(Kind<tovar::CGLogin>(), "tovar.GCLogin");
  EXPECT_EQ(Kind<tovar::CGLookAd>(), "tovar.GCLookAd");
  EXPECT_EQ(Kind<tovar::CGCash>(), "tovar.GCCash");
  EXPECT_EQ(Kind<tovar::CGCashTrigger>(), "tovar.GCCashTrigger");
  EXPECT_EQ(Kind<tovar::CGCashRecord>(), "tovar.GCCashRecord");
  EXPECT_EQ(tovar::CGLookAd(-1).GetReceiveType(), "tovar.GCLookAd");
}

TEST(ReportFraming, ShortBelowMaxMsgLenAndLongFromIt) {
  using TovarGames::Net::FrameReport;
  EXPECT_EQ(FrameReport(Text("abc")), B({'a', 'b', 'c', 0, 0, 0, 0}));

  // The short frame has no length field: 32763 bytes and four zeros make 32767. One more byte
  // would make 32768, which no longer fits a signed 16-bit number.
  const Bytes shortest = FrameReport(Bytes(32763, 'x'));
  ASSERT_EQ(shortest.size(), 32767u);
  EXPECT_EQ(Bytes(shortest.begin(), shortest.begin() + 32763), Bytes(32763, 'x'));
  EXPECT_EQ(Bytes(shortest.end() - 4, shortest.end()), B({0, 0, 0, 0}));

  const Bytes longest = FrameReport(Bytes(32764, 'y'));
  ASSERT_EQ(longest.size(), 32772u);
  // The six-byte head ends in 0x8004, high byte first. That is 32772, the size of the whole frame:
  // 6 for the head, 32764 for the text and 2 closing zeros.
  EXPECT_EQ(Bytes(longest.begin(), longest.begin() + 6), B({0x00, 0x00, 0x00, 0x00, 0x80, 0x04}));
  EXPECT_EQ(Bytes(longest.begin() + 6, longest.end() - 2), Bytes(32764, 'y'));
  EXPECT_EQ(Bytes(longest.end() - 2, longest.end()), B({0, 0}));
}

TEST(DeviceId, IsAGuidAndTheTimeStoredOnceAndKept) {
  RewardWorld world;
  tovar::NetworkManager* network = tovar::NetworkManager::Instance();
  EXPECT_FALSE(engine::PlayerPrefs::HasKey("__CommonUtils_UDID___"));
  // The clock is read on both sides of the first GetUDID call, so the time inside the id must lie
  // between the two readings; equal values are allowed because all three can fall in one
  // millisecond.
  const std::int64_t before = tovar::NetworkManager::CurrentTimeMillis();
  const std::string udid = network->GetUDID();
  const std::int64_t after = tovar::NetworkManager::CurrentTimeMillis();
  // 36 characters of GUID, a hyphen and at least one digit of the time.
  ASSERT_GT(udid.size(), 37u);
  const std::string guid = udid.substr(0, 36);
  for (std::size_t i = 0; i < guid.size(); ++i) {
    const bool hyphen = i == 8 || i == 13 || i == 18 || i == 23;
    const bool hex = std::string("0123456789abcdef").find(guid[i]) != std::string::npos;
    EXPECT_TRUE(hyphen ? guid[i] == '-' : hex) << udid;
  }
  EXPECT_EQ(udid[36], '-');
  const std::int64_t millis = std::stoll(udid.substr(37));
  EXPECT_GE(millis, before);
  EXPECT_LE(millis, after);
  EXPECT_EQ(engine::PlayerPrefs::GetString("__CommonUtils_UDID___"), udid);
  // A newly made id would have another GUID, so equality shows that the stored one is returned.
  EXPECT_EQ(network->GetUDID(), udid);
}

}  // namespace
}  // namespace reward_test
