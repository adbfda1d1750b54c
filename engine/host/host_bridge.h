// engine/host/host_bridge: the host application's classes, reached by class and method name.
//
// The host side registers classes with static and instance methods; the game calls them by
// name with text arguments (or a proxy: a game object implementing a host interface) and gets
// text back. Anything that goes wrong on the host side is a HostError, as a failing call into
// the platform would be.
//
//   engine::HostBridge bridge;                               the last one made is Current()
//   bridge.DefineStatic("cn.x.Plugin", "getValue", fn)       fn(const HostArgs&) -> std::string
//   bridge.DefineMethod("cn.x.Plugin", "GetName", fn)        instance method; the class gets "getInstance"
//   bridge.SetActivityClass("cn.x.Activity")                 the class of CurrentActivity()
//   HostBridge::Require()                                    Current() or HostError when there is none
//   bridge.CallStatic(class, method, args)                   -> text; HostError when missing or failing
//   bridge.GetInstance(class).Call(method, args)             "getInstance", then an instance method
//   bridge.CurrentActivity().Call(method, args)              the host activity's methods
//   HostArgText(args, i), HostArgProxy(args, i)              argument access for host methods
//   bridge.SendMessageToGame(object, method, text)          the host's message to a scene object,
//                                                            from any thread (host_messages.h)
//
//   class Listener : public engine::HostProxy { ... Invoke(method, args) ... };
//   a proxy is handed to the host as an argument; the host calls Invoke("onForeground", {}).
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

namespace engine {

class HostError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A game object implementing a host interface; the host calls its methods by name.
class HostProxy {
 public:
  explicit HostProxy(std::string interfaceName) : interfaceName_(std::move(interfaceName)) {}
  virtual ~HostProxy() = default;
  HostProxy(const HostProxy&) = delete;
  HostProxy& operator=(const HostProxy&) = delete;

  const std::string& interfaceName() const { return interfaceName_; }
  virtual std::string Invoke(const std::string& method, const std::vector<std::string>& args) = 0;

 private:
  std::string interfaceName_;
};

using HostArg = std::variant<std::string, std::shared_ptr<HostProxy>>;
using HostArgs = std::vector<HostArg>;
using HostMethod = std::function<std::string(const HostArgs&)>;

std::string HostArgText(const HostArgs& args, std::size_t index);                 // HostError if absent
std::shared_ptr<HostProxy> HostArgProxy(const HostArgs& args, std::size_t index);  // HostError if absent

struct HostClass {
  std::string name;
  std::map<std::string, HostMethod> statics;
  std::map<std::string, HostMethod> methods;  // instance methods
};

// An instance of a host class.
class HostObject {
 public:
  HostObject() = default;
  explicit HostObject(std::shared_ptr<const HostClass> cls) : class_(std::move(cls)) {}
  const std::string& className() const;
  std::string Call(const std::string& method, const HostArgs& args = {}) const;  // HostError on failure
  explicit operator bool() const { return class_ != nullptr; }

 private:
  std::shared_ptr<const HostClass> class_;
};

class HostBridge {
 public:
  HostBridge();
  ~HostBridge();
  HostBridge(const HostBridge&) = delete;
  HostBridge& operator=(const HostBridge&) = delete;

  static HostBridge* Current();
  static HostBridge& Require();

  void DefineStatic(const std::string& className, const std::string& method, HostMethod fn);
  void DefineMethod(const std::string& className, const std::string& method, HostMethod fn);
  void SetActivityClass(const std::string& className);

  std::string CallStatic(const std::string& className, const std::string& method,
                         const HostArgs& args = {}) const;
  HostObject GetInstance(const std::string& className) const;
  HostObject CurrentActivity() const;
  // Delivered on the main thread at the start of the next frame; dropped with a warning when
  // no game runs.
  void SendMessageToGame(const std::string& objectName, const std::string& method, std::string text) const;

 private:
  std::shared_ptr<HostClass> Class(const std::string& className);
  std::shared_ptr<const HostClass> Find(const std::string& className) const;

  std::map<std::string, std::shared_ptr<HostClass>> classes_;
  std::string activityClass_;
};

}  // namespace engine
