// Reward server replies: the bounded reply reader, the reply records and the router. The first
// byte of an input picks the reply kind (the five kinds, a short kind name, an unknown kind),
// the rest is the reply text. Every reply is taken by the router; a tip or a reply that cannot
// be read runs no handler; a decoded reply runs its kind's handler once with a record of the
// kind's type, whose fields read back the same when written out.
#include <array>
#include <exception>
#include <string>
#include <typeinfo>

#include "engine/core/object.h"
#include "engine/core/runtime.h"
#include "fuzz/fuzz_support.h"
#include "reward/cg_base.h"
#include "reward/gc_base.h"
#include "reward/net/network_manager.h"
#include "reward/red_envelope_manager.h"
#include "reward/reply_types.h"

namespace {

using TovarGames::Config::JsonFields::WriteRecord;

struct Router {
  engine::Runtime runtime;
  tovar::RedEnvelopeManager* manager = nullptr;
  int calls = 0;
};

Router* g_router = nullptr;

// Written out and read back, a decoded record keeps every field.
template <class R>
bool ReadsBackTheSame(const tovar::GCBase& reply) {
  const R& record = dynamic_cast<const R&>(reply);
  R again;
  again.FromJson(WriteRecord(record));
  return WriteRecord(again) == WriteRecord(record);
}

template <class Request, class Reply>
void Handle() {
  g_router->manager->AddMessageEvent(tovar::ReceiveTypeOf<Request>(), [](tovar::GCBase& reply) {
    FUZZ_CHECK(typeid(reply) == typeid(Reply));
    FUZZ_CHECK(ReadsBackTheSame<Reply>(reply));
    ++g_router->calls;
  });
}

const std::array<std::string, 7>& Kinds() {
  static const std::array<std::string, 7> kinds = {
      tovar::ReceiveTypeOf<tovar::CGLogin>(),       tovar::ReceiveTypeOf<tovar::CGLookAd>(),
      tovar::ReceiveTypeOf<tovar::CGCash>(),        tovar::ReceiveTypeOf<tovar::CGCashTrigger>(),
      tovar::ReceiveTypeOf<tovar::CGCashRecord>(),  "GCCash",
      "tovar.GCWheel",
  };
  return kinds;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::QuietLog();
  static Router router;
  g_router = &router;
  router.manager = engine::CreateObject("RedCanvas")->AddComponent<tovar::RedEnvelopeManager>();
  router.manager->isInit = true;
  tovar::NetworkManager::Instance()->Init();
  Handle<tovar::CGLogin, tovar::GCLogin>();
  Handle<tovar::CGLookAd, tovar::GCLookAd>();
  Handle<tovar::CGCash, tovar::GCCash>();
  Handle<tovar::CGCashTrigger, tovar::GCCashTrigger>();
  Handle<tovar::CGCashRecord, tovar::GCCashRecord>();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::string& kind = Kinds()[data[0] % Kinds().size()];
  const std::string text(fuzz::Text(data + 1, size - 1));

  // The reader: a tree within the limits, or a reason.
  bool readable = false;
  try {
    const nlohmann::json value = tovar::ParseReplyJson(text);
    FUZZ_CHECK(text.size() <= TovarGames::Net::kMaxResponseBytes);
    value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    readable = value.is_object();
  } catch (const std::exception& e) {
    FUZZ_CHECK(std::string(e.what()).rfind("reply is ", 0) == 0);
  }

  // The router, as the manager runs it once per frame.
  tovar::NetworkManager* network = tovar::NetworkManager::Instance();
  network->messsageBuffer->DecodeMsg(tovar::Bytes(text.begin(), text.end()), kind);
  g_router->calls = 0;
  FUZZ_CHECK(g_router->manager->RouteOneMessage() == !text.empty());
  FUZZ_CHECK(!network->HasBufferedMessage());
  const bool tip = text.find("TIPS") != std::string::npos;
  const bool known = tovar::IsKnownReplyKind(kind) && kind != "GCCash";  // the short name has no handler
  FUZZ_CHECK(g_router->calls == (readable && !tip && known ? 1 : 0));
  return 0;
}
