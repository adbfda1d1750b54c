// Plain-object singletons.
//
//   Singleton<T>::instance()        created on first use, without a lock
//   tovar::Singleton<T>::Instance() created when the class is first used
//   tovar::Manager<T>               a tovar::Singleton with an empty virtual Init()
#pragma once

#include <memory>

template <class T>
class Singleton {
 public:
  static inline std::unique_ptr<T> _instance;
  static T* instance() {
    if (!_instance) _instance = std::make_unique<T>();
    return _instance.get();
  }
};

namespace tovar {

template <class T>
class Singleton {
 public:
  static T* Instance() {
    static T _instance;
    return &_instance;
  }
};

template <class T>
class Manager : public Singleton<T> {
 public:
  virtual ~Manager() = default;
  virtual void Init() {}
};

}  // namespace tovar
