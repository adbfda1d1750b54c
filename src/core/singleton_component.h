// TovarGames::Singleton::SingletonComponent<T>: a surviving scene-object singleton.
//
//   T::Instance() / CreateInstance()  the registered component, found or created on "T"; nullptr
//                                     (warning and error logged) when it cannot be created
//   T::IsInstantiated()               an instance is registered
//   CheckInstance()                   at creation: register, or destroy a duplicate
//   OnAwake()                         creation hook, runs when CheckInstance answers true
//   SetDontDestroyOnLoad()            marks the component's object to survive scene loads
#pragma once

#include "engine/core/object.h"
#include "engine/log/log.h"

namespace TovarGames::Singleton {

template <class T>
class SingletonComponent : public engine::Behaviour<T> {
 public:
  static inline T* instance = nullptr;

  static T* Instance() { return CreateInstance(); }

  static T* CreateInstance() {
    if (instance) return instance;
    if (T* found = engine::FindObjectOfType<T>()) {
      instance = found;
      return instance;
    }
    const std::string name = engine::ShortTypeName<T>();
    engine::Log::Info("Create singleton object: " + name);
    engine::GameObject* obj = engine::CreateObject(name);
    T* created = nullptr;
    if (obj) {
      engine::DontDestroyOnLoad(obj);
      created = obj->AddComponent<T>();
    }
    if (!created) {
      engine::Log::Warning("Can't find singleton object: " + name);
      engine::Log::Error("Can't create singleton object: " + name);
      return nullptr;
    }
    if (!instance) instance = created;
    return instance;
  }

  static bool IsInstantiated() { return instance != nullptr; }

  bool CheckInstance() {
    T* self = static_cast<T*>(this);
    if (!instance) {
      instance = self;
      engine::DontDestroyOnLoad(this->gameObject());
      return true;
    }
    if (instance == self) return true;
    engine::Destroy(this);
    return false;
  }

  void SetDontDestroyOnLoad() { engine::DontDestroyOnLoad(this->gameObject()); }

  void Awake() final {
    if (CheckInstance()) OnAwake();
  }
  void OnDestroy() override {
    OnDestroying();
    if (instance == static_cast<T*>(this)) instance = nullptr;
  }

 protected:
  virtual void OnAwake() {}
  virtual void OnDestroying() {}
};

}  // namespace TovarGames::Singleton
