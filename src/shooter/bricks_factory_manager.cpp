/*
 * Builds a brick by cloning the template under this object, then ties it to this factory, places
 * it and passes the board data to Init. The launch point depends on array alone; index goes only
 * to Init.
 */
#include "shooter/bricks_factory_manager.h"

#include "engine/log/log.h"
#include "flow/game_manager.h"
#include "shooter/brick.h"

Brick* BricksFactoryManager::CreateBrick(int array, int index, int value, int maxvalue) {
  const std::shared_ptr<engine::GameObject>& tmpl = GameManager::Instance()->GetBrickTemplate();
  if (!tmpl) {
    engine::Log::Error("BricksFactoryManager.CreateBrick: no brick template");
    return nullptr;
  }
  engine::GameObject* obj = engine::Instantiate(*tmpl, gameObject());
  if (!obj) return nullptr;
  Brick* brick = obj->GetComponent<Brick>();
  if (!brick) {
    engine::Log::Error("BricksFactoryManager.CreateBrick: the brick template has no Brick");
    // The useless copy is already in the container, so it must be removed.
    engine::Destroy(obj);
    return nullptr;
  }
  brick->SetFactory(this);
  obj->transform.localScale = engine::Vec3::one();
  obj->transform.localPosition = Brick::LaunchPosition(array);
  brick->Init(array, index, value, maxvalue);
  return brick;
}
