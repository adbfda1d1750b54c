#include "engine/host/host_messages.h"

#include "engine/core/guarded_call.h"
#include "engine/core/object.h"
#include "engine/log/log.h"

namespace engine {
namespace {

// A name from the host as it may appear in the log: cut, control characters shown as '?'.
std::string LoggedName(const std::string& name) {
  std::string out = name.substr(0, kMaxLoggedNameBytes);
  for (char& c : out)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = '?';
  if (name.size() > kMaxLoggedNameBytes) out += "...";
  return out;
}

}  // namespace

bool DeliverHostMessage(const std::string& objectName, const std::string& method, const std::string& text) {
  const std::string what = "Host message " + LoggedName(objectName) + "." + LoggedName(method);
  GameObject* target = Find(objectName);
  if (!target) {
    Log::Warning(what + ": no active object of that name; dropped");
    return false;
  }
  bool taken = false;
  // A receiver may add or remove components while it runs: walk a copy.
  for (HostMessageReceiver* receiver : target->GetComponents<HostMessageReceiver>()) {
    GuardedCall([&] { taken = receiver->OnHostMessage(method, text) || taken; }, [&](const std::exception* e) {
      taken = true;
      Log::Error(what + " failed: " + (e ? e->what() : "unknown exception"));
    });
  }
  if (!taken) Log::Warning(what + ": the object has no such method; dropped");
  return taken;
}

}  // namespace engine
