// tovar::GlobalObject<T>: a singleton copied from its packaged template on first use.
//
//   T::GetInstance()   copies the template named after T under "GameManagers" (created and
//                      surviving scene loads when missing); nullptr with an error when the
//                      template is missing or carries no T
#pragma once

#include "engine/core/object.h"
#include "engine/log/log.h"
#include "engine/resources/resources.h"

namespace tovar {

template <class T>
class GlobalObject : public engine::Behaviour<T> {
 public:
  static inline T* s_instance = nullptr;

  static T* GetInstance() {
    if (s_instance) return s_instance;
    const std::string name = engine::ShortTypeName<T>();
    std::shared_ptr<engine::GameObject> tmpl = engine::Resources::LoadTemplate(name);
    if (!tmpl || !tmpl->GetComponent<T>()) {
      engine::Log::Error("GlobalObject<" + name + ">: template " + name + " not found");
      return nullptr;
    }
    engine::GameObject* holder = engine::Find("GameManagers");
    if (!holder) {
      holder = engine::CreateObject("GameManagers");
      if (!holder) {
        engine::Log::Error("GlobalObject<" + name + ">: no object to attach to");
        return nullptr;
      }
      engine::DontDestroyOnLoad(holder);
    }
    engine::GameObject* copy = engine::Instantiate(*tmpl, holder);
    if (!copy) {
      engine::Log::Error("GlobalObject<" + name + ">: template " + name + " could not be copied");
      return nullptr;
    }
    copy->SetName(name);
    s_instance = copy->GetComponent<T>();
    return s_instance;
  }

  void OnDestroy() override {
    OnDestroying();
    if (s_instance == static_cast<T*>(this)) s_instance = nullptr;
  }

 protected:
  virtual void OnDestroying() {}
};

}  // namespace tovar
