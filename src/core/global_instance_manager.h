// GlobalInstanceManager: keeps the red-envelope canvas and "DontDestroy" objects across scenes.
//
//   GlobalInstanceManager::Instance()  creates the object "Global" carrying the manager on first use
//                                      (nullptr, logged, when no engine runs)
//   Do()                               nothing; touching Instance() is the point
#pragma once

#include "engine/core/object.h"

class GlobalInstanceManager : public engine::Behaviour<GlobalInstanceManager> {
 public:
  static GlobalInstanceManager* Instance();
  void Do() {}

  void Awake() override;
  void OnDestroy() override;

 private:
  static inline GlobalInstanceManager* s_instance = nullptr;
};
