// SingleInstance<T>: a plain-object singleton created under a lock on first use.
//
//   T::Instance() / GetInstance()   creates m_Instance with T's parameterless constructor when null
//   T::Release()                    drops the instance (the next Instance() makes a new one)
#pragma once

#include <memory>
#include <mutex>

template <class T>
class SingleInstance {
 public:
  static inline std::unique_ptr<T> m_Instance;
  static inline std::mutex m_lockObj;

  static T* Instance() { return GetInstance(); }
  static T* GetInstance() {
    std::lock_guard lock(m_lockObj);
    if (!m_Instance) m_Instance = std::make_unique<T>();
    return m_Instance.get();
  }
  static void Release() {
    std::lock_guard lock(m_lockObj);
    m_Instance.reset();
  }
};
