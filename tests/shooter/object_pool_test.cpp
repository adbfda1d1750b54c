/*
 * Exercises the object pool that bricks and their landing effects draw from. Objects are made as
 * children of the pool's own object; idle ones are inactive and sit on the instances stack, and
 * GetObject pops and activates one or makes a new one when the stack is empty. ReturnObject and
 * Reset put objects back. The tests follow this cycle through child count, stack size and active
 * flags, so a leak shows as an extra child and a double return as an extra stack entry.
 */
#include <gtest/gtest.h>

#include "brick_test_env.h"
#include "feedback/effect_handler.h"

namespace bricks_test {
namespace {

class ObjectPoolTest : public BrickEnv {};

TEST_F(ObjectPoolTest, StartFillsTheStackWithInactiveObjects) {
  // The size has to be set before the first frame, because that is when the pool fills itself.
  pool_->initialSize = 3;
  Frames(1);
  ASSERT_EQ(pool_->gameObject()->childCount(), 3);
  EXPECT_EQ(pool_->instances.size(), 3u);
  for (const auto& child : pool_->gameObject()->children()) {
    EXPECT_FALSE(child->activeSelf());
    PooledObject* pooled = child->GetComponent<PooledObject>();
    ASSERT_NE(pooled, nullptr);
    EXPECT_EQ(pooled->pool.get(), pool_);
  }
}

TEST_F(ObjectPoolTest, GetObjectReusesTheStackAndGrowsWhenEmpty) {
  pool_->initialSize = 1;
  Frames(1);
  engine::GameObject* first = pool_->GetObject();
  ASSERT_NE(first, nullptr);
  EXPECT_TRUE(first->activeSelf());
  EXPECT_TRUE(pool_->instances.empty());
  // The only prepared object is already out, so this call has to make a second child.
  engine::GameObject* second = pool_->GetObject();
  ASSERT_NE(second, nullptr);
  EXPECT_NE(second, first);
  EXPECT_EQ(second->parent(), pool_->gameObject());
  EXPECT_EQ(pool_->gameObject()->childCount(), 2);

  pool_->ReturnObject(first);
  EXPECT_FALSE(first->activeSelf());
  EXPECT_EQ(pool_->GetObject(), first);
}

TEST_F(ObjectPoolTest, ReturningTwiceStacksOnce) {
  engine::GameObject* obj = pool_->GetObject();
  pool_->ReturnObject(obj);
  // A second entry would let two later GetObject calls hand the same object to two users.
  pool_->ReturnObject(obj);
  EXPECT_EQ(pool_->instances.size(), 1u);
  pool_->ReturnObject(nullptr);
  EXPECT_EQ(pool_->instances.size(), 1u);
}

TEST_F(ObjectPoolTest, ResetReturnsEveryActiveObject) {
  engine::GameObject* a = pool_->GetObject();
  engine::GameObject* b = pool_->GetObject();
  engine::GameObject* c = pool_->GetObject();
  c->SetActive(false);  // went inactive on its own: not returned, not reused
  pool_->Reset();
  EXPECT_FALSE(a->activeSelf());
  EXPECT_FALSE(b->activeSelf());
  EXPECT_EQ(pool_->instances.size(), 2u);
  engine::GameObject* again1 = pool_->GetObject();
  engine::GameObject* again2 = pool_->GetObject();
  // Reset promises no order, so either object may come back first.
  EXPECT_TRUE((again1 == a && again2 == b) || (again1 == b && again2 == a));
  EXPECT_NE(pool_->GetObject(), c);
}

TEST_F(ObjectPoolTest, ObjectsDestroyedElsewhereDropOutOfTheStack) {
  engine::GameObject* a = pool_->GetObject();
  pool_->ReturnObject(a);
  engine::Destroy(a);
  Frames(1);
  // The destroyed object was still on the stack, so GetObject has to pass over it and give a live
  // one.
  engine::GameObject* fresh = pool_->GetObject();
  ASSERT_NE(fresh, nullptr);
  EXPECT_FALSE(fresh->destroyed());
  EXPECT_TRUE(fresh->activeSelf());
}

TEST_F(ObjectPoolTest, WithoutTemplateNothingIsMade) {
  pool_->prefab.reset();
  pool_->initialSize = 2;
  Frames(1);
  EXPECT_EQ(pool_->GetObject(), nullptr);
  EXPECT_TRUE(Logged("ObjectPool: no template object"));
  EXPECT_EQ(pool_->gameObject()->childCount(), 0);
}

TEST_F(ObjectPoolTest, LandingEffectsHandThemselvesBackSoLandingsReuseThem) {
  // The component goes onto the template, so objects made from it later carry it too.
  pool_->prefab->AddComponent<EffectHandler>()->m_Duration = 0.3f;
  for (int i = 0; i < 5; ++i) {
    Brick* brick = factory_->CreateBrick(i % 5, 0, 2, 8192);
    brick->MoveTarget(true);
    // The first wait lets the move end and the effect start, the second outlasts the effect's 0.3
    // s. Each adds a frame to get past the exact end. The effect is therefore back on the stack
    // before the next landing, and five landings need one object.
    Seconds(0.5f + kFrame);
    Seconds(0.3f + kFrame);
  }
  EXPECT_EQ(pool_->gameObject()->childCount(), 1);
  EXPECT_EQ(pool_->instances.size(), 1u);
}

}  // namespace
}  // namespace bricks_test
