// tovar::SingletonComponent<T>: a scene-object singleton that refuses to come back at quit.
//
//   T::Instance()   the component found in the scene, or "(singleton) T" created and surviving loads;
//                   nullptr (with a warning) once the instance was destroyed at quit
//   OnAwake()       creation hook for subclasses
#pragma once

#include <mutex>

#include "engine/core/object.h"
#include "engine/log/log.h"

namespace tovar {

template <class T>
class SingletonComponent : public engine::Behaviour<T> {
 public:
  static inline T* _instance = nullptr;
  static inline std::recursive_mutex _lock;
  static inline bool applicationIsQuitting = false;

  static T* Instance() {
    const std::string name = engine::ShortTypeName<T>();
    if (applicationIsQuitting) {
      engine::Log::Warning("[Singleton] Instance '" + name +
                           "' already destroyed on application quit. Won't create again - returning null.");
      return nullptr;
    }
    std::lock_guard lock(_lock);
    if (!_instance) {
      std::vector<T*> found = engine::FindObjectsOfType<T>();
      if (found.size() > 1) {
        engine::Log::Error(
            "[Singleton] Something went really wrong  - there should never be more than 1 singleton! Reopening the "
            "scene might fix it.");
        _instance = found.front();
        return _instance;
      }
      if (found.size() == 1) {
        _instance = found.front();
        return _instance;
      }
      engine::GameObject* obj = engine::CreateObject("(singleton) " + name);
      if (!obj) {
        engine::Log::Error("[Singleton] Can't create '" + name + "'");
        return nullptr;
      }
      _instance = obj->AddComponent<T>();
      engine::DontDestroyOnLoad(obj);
    }
    return _instance;
  }

  void Awake() final {
    applicationIsQuitting = false;
    OnAwake();
  }
  // The registration is dropped with the component so that a later Instance() never hands
  // out a destroyed object.
  void OnDestroy() override {
    OnDestroying();
    applicationIsQuitting = true;
    if (_instance == static_cast<T*>(this)) _instance = nullptr;
  }

 protected:
  virtual void OnAwake() {}
  virtual void OnDestroying() {}
};

}  // namespace tovar
