// Toolkit::MonoSingleton<T>: a scene-object singleton; the first component created wins.
//
//   T::Instance()        the registered component; creates one on the object "Main" when none exists
//                        (nullptr, logged, when no engine runs)
//   AppyInstance()       registers this component if none is registered (called at creation)
//   Init()               empty in the base; the flow controller calls it at start-up
//   OnRelease()          forgets the instance; runs when a component of T is destroyed
//   OnAwake()            creation hook for subclasses (Awake itself belongs to the base)
#pragma once

#include <mutex>

#include "engine/core/object.h"
#include "engine/log/log.h"

namespace Toolkit {

template <class T>
class MonoSingleton : public engine::Behaviour<T> {
 public:
  static inline T* s_Instance = nullptr;
  static inline bool instanceIsNull = true;
  static inline std::recursive_mutex s_lock_instance;

  static T* Instance() {
    std::lock_guard lock(s_lock_instance);
    if (instanceIsNull) {
      T* found = engine::FindObjectOfType<T>();
      if (!found) {
        engine::GameObject* main = engine::Find("Main");
        if (!main) {
          main = engine::CreateObject("Main");
          // No running engine: nothing to attach to.
          if (!main) {
            engine::Log::Error("MonoSingleton<" + engine::ShortTypeName<T>() + ">: no object to attach to");
            return nullptr;
          }
          engine::DontDestroyOnLoad(main);
        }
        found = main->AddComponent<T>();
        found->Init();
      }
      found->AppyInstance();
    }
    return s_Instance;
  }

  void AppyInstance() {
    if (instanceIsNull) {
      s_Instance = static_cast<T*>(this);
      instanceIsNull = false;
    }
  }

  virtual void Init() {}

  // Any component of T going away drops the registration; the next Instance() looks again.
  virtual void OnRelease() {
    s_Instance = nullptr;
    instanceIsNull = true;
  }

  void Awake() final {
    AppyInstance();
    OnAwake();
  }
  void OnDestroy() override {
    OnDestroying();
    OnRelease();
  }

 protected:
  virtual void OnAwake() {}
  virtual void OnDestroying() {}
};

}  // namespace Toolkit
