/*
 * Creates the manager on demand and, as it awakes, marks its own object and the tagged ones to
 * survive scene loads.
 */
#include "core/global_instance_manager.h"

#include "engine/log/log.h"

GlobalInstanceManager* GlobalInstanceManager::Instance() {
  if (s_instance) return s_instance;
  engine::GameObject* global = engine::CreateObject("Global");
  if (!global) {
    engine::Log::Error("GlobalInstanceManager: no object to attach to");
    return nullptr;
  }
  global->AddComponent<GlobalInstanceManager>();
  // Only Awake sets s_instance, so this is null unless Awake has already run.
  return s_instance;
}

void GlobalInstanceManager::Awake() {
  if (!s_instance) s_instance = this;
  if (engine::GameObject* red = engine::FindWithTag("RedCanvas")) engine::DontDestroyOnLoad(red);
  for (engine::GameObject* obj : engine::FindGameObjectsWithTag("DontDestroy")) engine::DontDestroyOnLoad(obj);
  engine::DontDestroyOnLoad(gameObject());
  engine::Log::Info("构造被调用");
}

void GlobalInstanceManager::OnDestroy() {
  // A duplicate going away leaves the first component registered.
  if (s_instance == this) s_instance = nullptr;
}
