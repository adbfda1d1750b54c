// com::Pax::MobileThird::SingletonMonoDontDestroy<T>: the legacy kit's singleton base.
//
//   T::Instance()      the registered component, or nullptr: it never creates one
//   Initialization()   runs once, when the component registers
// At creation the first component of T registers itself, marks its object to survive scene
// loads and runs Initialization(); any later one destroys its own object (so the object of a
// rebuilt scene goes away and the surviving one stays). The registration is dropped when the
// registered component is destroyed.
#pragma once

#include "engine/core/object.h"

namespace com::Pax::MobileThird {

template <class T>
class SingletonMonoDontDestroy : public engine::Behaviour<T> {
 public:
  static T* Instance() { return instance_; }

  void Awake() final {
    if (instance_ && instance_ != static_cast<T*>(this)) {
      engine::Destroy(this->gameObject());
      return;
    }
    instance_ = static_cast<T*>(this);
    engine::DontDestroyOnLoad(this->gameObject());
    Initialization();
  }
  void OnDestroy() override {
    if (instance_ == static_cast<T*>(this)) instance_ = nullptr;
  }

  virtual void Initialization() {}

 private:
  static inline T* instance_ = nullptr;
};

}  // namespace com::Pax::MobileThird
