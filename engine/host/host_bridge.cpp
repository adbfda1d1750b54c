/*
 * Keeps host classes in a map by name and runs their registered functions for the game.
 * Registration goes through Class, which creates an entry when needed, while calls go through
 * Find, which throws for an unknown name. Both static and instance calls end in Run, so whatever a
 * host function throws reaches the game as a HostError. Messages in the other direction skip the
 * class tables and are posted to the main thread.
 */
#include "engine/host/host_bridge.h"

#include <exception>
#include <utility>

#include "engine/host/host_messages.h"
#include "engine/threads/main_thread_dispatcher.h"

namespace engine {
namespace {

HostBridge* g_current = nullptr;

// Runs a host method; failures other than HostError are reported as one, naming the call.
std::string Run(const HostMethod& fn, const HostArgs& args, const std::string& what) {
  try {
    return fn(args);
  } catch (const HostError&) {
    // Passed on unchanged, so a HostError keeps its own text without the call's name in front.
    throw;
  } catch (const std::exception& e) {
    throw HostError(what + ": " + e.what());
  } catch (...) {
    throw HostError(what + ": unknown host failure");
  }
}

}  // namespace

std::string HostArgText(const HostArgs& args, std::size_t index) {
  if (index >= args.size()) throw HostError("missing argument " + std::to_string(index));
  if (const auto* text = std::get_if<std::string>(&args[index])) return *text;
  throw HostError("argument " + std::to_string(index) + " is not a string");
}

std::shared_ptr<HostProxy> HostArgProxy(const HostArgs& args, std::size_t index) {
  if (index >= args.size()) throw HostError("missing argument " + std::to_string(index));
  // A null proxy counts as no interface object, so callers may dereference the result without a
  // test.
  if (const auto* proxy = std::get_if<std::shared_ptr<HostProxy>>(&args[index]); proxy && *proxy)
    return *proxy;
  throw HostError("argument " + std::to_string(index) + " is not an interface object");
}

const std::string& HostObject::className() const {
  // Static, because the function returns a reference and a null object has no class name to refer
  // to.
  static const std::string none;
  return class_ ? class_->name : none;
}

std::string HostObject::Call(const std::string& method, const HostArgs& args) const {
  if (!class_) throw HostError("call of " + method + " on a null host object");
  auto it = class_->methods.find(method);
  if (it == class_->methods.end()) throw HostError("no method " + method + " in " + class_->name);
  // The name given to Run prefixes foreign failures, as in "Class.method: reason".
  return Run(it->second, args, class_->name + "." + method);
}

HostBridge::HostBridge() { g_current = this; }

HostBridge::~HostBridge() {
  if (g_current == this) g_current = nullptr;
}

HostBridge* HostBridge::Current() { return g_current; }

HostBridge& HostBridge::Require() {
  if (!g_current) throw HostError("no host application");
  return *g_current;
}

std::shared_ptr<HostClass> HostBridge::Class(const std::string& className) {
  // The first use of a name inserts a null pointer, which is filled just below; later uses return
  // the same shared class.
  auto& cls = classes_[className];
  if (!cls) {
    cls = std::make_shared<HostClass>();
    cls->name = className;
  }
  return cls;
}

std::shared_ptr<const HostClass> HostBridge::Find(const std::string& className) const {
  auto it = classes_.find(className);
  if (it == classes_.end()) throw HostError("class not found: " + className);
  return it->second;
}

void HostBridge::DefineStatic(const std::string& className, const std::string& method, HostMethod fn) {
  // Defining a name again replaces the earlier function.
  Class(className)->statics[method] = std::move(fn);
}

void HostBridge::DefineMethod(const std::string& className, const std::string& method, HostMethod fn) {
  // HostObjects share the class, so those handed out earlier also see a method added or replaced
  // here.
  Class(className)->methods[method] = std::move(fn);
}

void HostBridge::SetActivityClass(const std::string& className) {
  // Creates the class if it is new, so CurrentActivity finds it even before any method is defined.
  Class(className);
  activityClass_ = className;
}

std::string HostBridge::CallStatic(const std::string& className, const std::string& method,
                                   const HostArgs& args) const {
  auto cls = Find(className);
  auto it = cls->statics.find(method);
  if (it == cls->statics.end()) throw HostError("no static method " + method + " in " + className);
  return Run(it->second, args, className + "." + method);
}

HostObject HostBridge::GetInstance(const std::string& className) const {
  auto cls = Find(className);
  // No "getInstance" is stored anywhere: having at least one instance method is what makes a class
  // offer it. A class with static methods only is refused.
  if (cls->methods.empty()) throw HostError("no static method getInstance in " + className);
  return HostObject(cls);
}

void HostBridge::SendMessageToGame(const std::string& objectName, const std::string& method, std::string text) const {
  // The lambda runs after this call has returned, so it owns copies of all three texts, and it
  // does not use the bridge itself.
  MainThreadDispatcher::Post([objectName, method, text = std::move(text)] { DeliverHostMessage(objectName, method, text); });
}

HostObject HostBridge::CurrentActivity() const {
  if (activityClass_.empty()) throw HostError("no current activity");
  return HostObject(Find(activityClass_));
}

}  // namespace engine
