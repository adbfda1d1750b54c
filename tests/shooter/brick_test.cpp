/*
 * Checks how a board brick looks, is made and moves, plus the preview square and the colour table
 * behind both. The fixture supplies a factory, the container its bricks hang under, an effect pool
 * and a captured log. A typical test makes a brick, calls one method, advances the headless game
 * by seconds or frames, then reads the public fields and the transform. Expected places follow one
 * grid: x is 105 * (column - 2) and y is -57 - 105 * row, so column 4, row 2 is (210, -267).
 * Motions run on game time, so nothing moves until frames are run.
 */
#include <gtest/gtest.h>

#include "brick_test_env.h"
#include "engine/render/renderer.h"
#include "engine/tween/tween.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/ui.h"
#include "flow/game_manager.h"
#include "scenes/ui_builder.h"
#include "shooter/next.h"

#include <cmath>

namespace bricks_test {
namespace {

using engine::Vec3;

class BrickTest : public BrickEnv {
 protected:
  // Expectations read the same singleton table the bricks are coloured from, so a changed palette
  // does not break these tests. The table itself is checked in BrickColours.
  engine::Color ColourOf(int value) { return ConfigeManagerByNewGame::Instance()->GetColor(value); }
};

// ---- look -----------------------------------------------------------------------------

TEST_F(BrickTest, InitShowsTheNumberInWhiteOnItsColourAndIgnoresTouches) {
  // The arguments are column, row, number and the highest number shown with a label. Here 16 is
  // well under 8192, so the normal look applies.
  Brick* brick = factory_->CreateBrick(2, 0, 16, 8192);
  ASSERT_NE(brick, nullptr);
  EXPECT_EQ(brick->m_Array, 2);
  EXPECT_EQ(brick->m_Index, 0);
  EXPECT_EQ(brick->m_Number, 16);
  EXPECT_EQ(brick->m_Text->text(), "16");
  EXPECT_EQ(brick->m_Text->color(), engine::Color::white());
  EXPECT_EQ(brick->m_Image->color(), ColourOf(16));
  EXPECT_NE(ColourOf(16), engine::Color::black());
  EXPECT_FALSE(brick->m_Image->raycastTarget);
  EXPECT_EQ(brick->m_Image->transform().sizeDelta, (engine::Vec2{101.0f, 101.0f}));
  // The argument reads the other way round from what one might expect: false makes the brick take
  // touches. A fresh brick ignores them.
  brick->ButtonState(false);
  EXPECT_TRUE(brick->m_Image->raycastTarget);
}

// A brick made while NEON is in use comes out at 120 already. An existing brick gets its new size
// through UpdateSize, so that call has to follow the change of skin.
TEST_F(BrickTest, SizeFollowsTheSkinInUse) {
  GameDataManager::Instance()->m_UseSkinType = SkinType::NEON;
  Brick* brick = factory_->CreateBrick(2, 0, 16, 8192);
  EXPECT_EQ(brick->m_Image->transform().sizeDelta, (engine::Vec2{120.0f, 120.0f}));
  GameDataManager::Instance()->m_UseSkinType = SkinType::NIGHT;
  brick->UpdateSize();
  EXPECT_EQ(brick->m_Image->transform().sizeDelta, (engine::Vec2{101.0f, 101.0f}));
}

// The limit affects the look and not the value: 16384 with a limit of 8192 keeps m_Number at 16384
// but takes the colour of 8192 and an empty label. Numbers without a colour turn black and still
// show their digits.
TEST_F(BrickTest, DisplayRuleForOverflowAndNumbersWithoutColour) {
  struct Case {
    int number;
    int maxvalue;
    engine::Color colour;
    const char* label;
  };
  const Case cases[] = {
      {16384, 8192, ColourOf(8192), ""},       // above the limit: limit's colour, no label
      {8192, 8192, ColourOf(8192), "8192"},    // at the limit: shown normally
      {0, 8192, engine::Color::black(), "0"},
      {-1, 8192, engine::Color::black(), "-1"},
      {12, 8192, engine::Color::black(), "12"},  // no power of two
  };
  // One brick runs through the whole table, so a label or colour left over from the previous case
  // would show up as a failure in the next.
  Brick* brick = factory_->CreateBrick(0, 0, 2, 8192);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.number);
    brick->RefreshNumber(c.number, c.maxvalue);
    EXPECT_EQ(brick->m_Number, c.number);
    EXPECT_EQ(brick->m_Image->color(), c.colour);
    EXPECT_EQ(brick->m_Text->text(), c.label);
  }
}

TEST_F(BrickTest, LongNumbersGetASmallerLabel) {
  // The limit of 1 << 24 equals the largest number tried here, 16777216. With 8192 as the limit
  // the longer labels would be blank and their size would mean nothing.
  Brick* brick = factory_->CreateBrick(0, 0, 2, 1 << 24);
  const int full = brick->m_Text->fontSize;
  brick->RefreshNumber(512, 1 << 24);
  EXPECT_EQ(brick->m_Text->fontSize, full);
  brick->RefreshNumber(8192, 1 << 24);
  const int four = brick->m_Text->fontSize;
  EXPECT_LT(four, full);
  brick->RefreshNumber(16384, 1 << 24);
  const int five = brick->m_Text->fontSize;
  EXPECT_LT(five, four);
  brick->RefreshNumber(16777216, 1 << 24);
  EXPECT_LT(brick->m_Text->fontSize, five);
  // Going back to one digit must restore the full size. This fails if the label is shrunk from its
  // current size instead of from the original one.
  brick->RefreshNumber(4, 1 << 24);
  EXPECT_EQ(brick->m_Text->fontSize, full);
}

// SetCount only stores the doublings; the RefreshNumber overload that takes just the limit applies
// them and sets the count back to 0. A number 4 with count 2 becomes 4 * 2 * 2 = 16.
TEST_F(BrickTest, PendingDoublingsMultiplyAndResetTheCount) {
  struct Case {
    int number;
    int count;
    int expected;
  };
  // A count of 0 leaves the number alone and a negative number keeps its sign: -1 doubled three
  // times is -8. The last case would reach 2 to the power 60, which does not fit an int, so the
  // result stops at 2147483647.
  const Case cases[] = {{4, 2, 16}, {4, 0, 4}, {2, 4, 32}, {-1, 3, -8}, {1 << 20, 40, 2147483647}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.count);
    Brick* brick = factory_->CreateBrick(1, 0, c.number, 8192);
    brick->SetCount(c.count);
    EXPECT_EQ(brick->m_Count, c.count);
    brick->RefreshNumber(8192);
    EXPECT_EQ(brick->m_Number, c.expected);
    EXPECT_EQ(brick->m_Count, 0);
  }
}

// ---- factory ----------------------------------------------------------------------------

TEST_F(BrickTest, FactoryCopiesTheFlowControllersTemplateAtTheLaunchPoint) {
  auto tmpl = BuildBrickTemplate();
  tmpl->SetName("CustomBrick");
  // The odd scale and name tell apart what is copied from what is reset: the copy keeps the name
  // but must come out at scale 1.
  tmpl->transform.localScale = {3, 3, 3};
  GameManager::Instance()->BrickTemplate = tmpl;
  for (int array = 0; array < 5; ++array) {
    Brick* brick = factory_->CreateBrick(array, 3, 8, 8192);
    ASSERT_NE(brick, nullptr);
    EXPECT_EQ(brick->gameObject()->name(), "CustomBrick");
    EXPECT_EQ(brick->gameObject()->parent(), container_);
    EXPECT_EQ(brick->transform().localScale, Vec3::one());
    // The launch point depends on the column alone. Row 3 is stored in m_Index, yet y is -744 for
    // all five columns, while x runs from -210 to 210.
    EXPECT_EQ(brick->transform().localPosition, (Vec3{105.0f * static_cast<float>(array - 2), -744.0f, 0.0f}));
    EXPECT_EQ(brick->m_Index, 3);
    EXPECT_EQ(brick->m_Text->text(), "8");
    // The copy's own parts, not the template's.
    EXPECT_EQ(brick->m_Image->gameObject(), brick->gameObject());
  }
}

TEST_F(BrickTest, FactoryRefusesATemplateWithoutBrick) {
  GameManager::Instance()->BrickTemplate = engine::CreateTemplate("NoBrick");
  EXPECT_EQ(factory_->CreateBrick(0, 0, 2, 8192), nullptr);
  EXPECT_TRUE(Logged("BricksFactoryManager.CreateBrick: the brick template has no Brick"));
  // The children are counted after a frame has run, by which time no rejected copy may be left
  // under the container.
  Frames(1);
  EXPECT_EQ(container_->childCount(), 0);
}

// ---- animations -------------------------------------------------------------------------

TEST_F(BrickTest, SlotFlightTakesItsTimeAndShowsTheLandingEffectWhereItLands) {
  Brick* brick = factory_->CreateBrick(4, 2, 2, 8192);
  brick->MoveTarget(true);
  EXPECT_TRUE(brick->m_Tween);
  // The flight lasts half a second. At 0.4 s the brick must still be under way with no effect
  // shown; the next wait passes the end by one frame, which leaves room for rounding.
  Seconds(0.4f);
  EXPECT_TRUE(brick->m_Tween);
  EXPECT_EQ(pool_->gameObject()->childCount(), 0);
  Seconds(0.1f + kFrame);
  EXPECT_FALSE(brick->m_Tween);
  ExpectNear(brick->transform().localPosition, {210.0f, -267.0f, 0.0f});
  ASSERT_EQ(pool_->gameObject()->childCount(), 1);
  engine::GameObject* effect = pool_->gameObject()->GetChild(0);
  EXPECT_TRUE(effect->activeSelf());
  // World positions are compared because the effect hangs under the pool and the brick under the
  // container, so their local positions have different origins.
  ExpectNear(effect->transform.position(), brick->transform().position());
}

TEST_F(BrickTest, SlotFlightWithoutEffectLeavesThePoolAlone) {
  Brick* brick = factory_->CreateBrick(0, 0, 2, 8192);
  brick->MoveTarget(false);
  Seconds(0.5f + kFrame);
  EXPECT_FALSE(brick->m_Tween);
  ExpectNear(brick->transform().localPosition, {-210.0f, -57.0f, 0.0f});
  EXPECT_EQ(pool_->gameObject()->childCount(), 0);
}

// Directions 1 to 4 mean left, right, up and down, one slot of 105 each. From column 2, row 2 at
// (0, -267), direction 3 ends at (0, -162). On arrival m_Destory is set, but the object still
// exists, since its position is read afterwards.
TEST_F(BrickTest, MergeMoveGoesOneSlotTowardsThePartnerThenMarksForRemoval) {
  struct Case {
    int dir;
    Vec3 offset;
  };
  const Case cases[] = {{1, {-105, 0, 0}}, {2, {105, 0, 0}}, {3, {0, 105, 0}}, {4, {0, -105, 0}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dir);
    Brick* brick = PlacedBrick(2, 2, 4);
    const Vec3 start = brick->transform().localPosition;
    brick->MoveToCombine(c.dir);
    EXPECT_TRUE(brick->m_Tween);
    Seconds(0.4f);
    EXPECT_FALSE(brick->m_Destory);
    EXPECT_TRUE(brick->m_Tween);
    Seconds(0.1f + kFrame);
    EXPECT_TRUE(brick->m_Destory);
    EXPECT_FALSE(brick->m_Tween);
    ExpectNear(brick->transform().localPosition, start + c.offset);
  }
}

// The factory's bricks of one frame move on one clock, exactly as a tween each would: a brick
// made otherwise (its own tweens) goes through the same values frame by frame.
TEST_F(BrickTest, BricksOfOneFrameShareAClockAndMoveAsTheirOwnTweensWould) {
  auto tmpl = BuildBrickTemplate();
  // Instantiating the template directly bypasses the factory, which is what gives this brick a
  // tween of its own instead of the shared clock.
  Brick* alone = engine::Instantiate(*tmpl, container_)->GetComponent<Brick>();
  alone->Init(3, 3, 8, 8192);
  alone->transform().localPosition = Brick::SlotPosition(3, 3);
  Brick* moved = PlacedBrick(1, 3, 8);
  Brick* pulsed = PlacedBrick(2, 3, 8);
  Brick* gone = PlacedBrick(4, 3, 8);
  const int before = engine::DOTween::TotalActiveTweens();
  alone->MoveToCombine(3);
  // Both bricks stand in row 3, in columns 3 and 1, so the offset is (210, 0, 0). Adding it to one
  // path must give the other after each frame.
  const Vec3 offset = alone->transform().localPosition - moved->transform().localPosition;
  moved->MoveToCombine(3);
  pulsed->ShowCombine();
  gone->MoveToCombine(3);
  EXPECT_EQ(engine::DOTween::TotalActiveTweens(), before + 2);  // the lone brick's tween and one clock
  // Sixteen frames at 30 per second are about 0.53 s, just past the half-second motion, so the
  // loop also compares the frame on which both bricks finish.
  for (int frame = 0; frame < 16; ++frame) {
    SCOPED_TRACE(frame);
    Frames(1);
    EXPECT_EQ(moved->transform().localPosition + offset, alone->transform().localPosition);
    EXPECT_EQ(moved->m_Tween, alone->m_Tween);
    EXPECT_EQ(moved->m_Destory, alone->m_Destory);
    // Destroying a brick in mid-motion must not stop the clock or disturb the others that share
    // it.
    if (frame == 4) engine::Destroy(gone->gameObject());
  }
  EXPECT_TRUE(moved->m_Destory);
  EXPECT_FALSE(pulsed->m_Tween);
  EXPECT_EQ(pulsed->transform().localScale, Vec3::one());
  // A motion started after the clock began has a clock of its own and its full time.
  pulsed->ShowCombine();
  Frames(1);
  // The pulse has a lead of one frame. After 14 more frames it has run 15, its full half second,
  // while this move has run 14 and is still going; two further frames finish it.
  moved->MoveDir({0, -1, 0}, 0.5f, false);
  Seconds(0.5f - kFrame);
  EXPECT_FALSE(pulsed->m_Tween);
  EXPECT_TRUE(moved->m_Tween);
  Frames(2);
  EXPECT_FALSE(moved->m_Tween);
  // A killed clock takes no more motions: one started after the kill runs on a new one.
  pulsed->ShowCombine();
  engine::DOTween::KillAll();
  pulsed->ShowCombine();
  Seconds(0.5f + kFrame);
  EXPECT_FALSE(pulsed->m_Tween);
  EXPECT_EQ(pulsed->transform().localScale, Vec3::one());
}

TEST_F(BrickTest, MergeMoveWithAnUnknownDirectionLogsAndChangesNothing) {
  for (int dir : {0, 5, -1}) {
    SCOPED_TRACE(dir);
    Brick* brick = PlacedBrick(1, 1, 4);
    const Vec3 start = brick->transform().localPosition;
    brick->MoveToCombine(dir);
    EXPECT_TRUE(Logged("Bricks.MoveToCombine dir error,value =" + std::to_string(dir)));
    EXPECT_FALSE(brick->m_Tween);
    // The wait is longer than the half-second merge move, so a motion started by mistake would
    // have ended and marked the brick by now.
    Seconds(0.6f);
    EXPECT_FALSE(brick->m_Destory);
    EXPECT_EQ(brick->transform().localPosition, start);
  }
}

TEST_F(BrickTest, MoveDirKeepsTheBrickWhenNotAskedToDestroy) {
  Brick* brick = PlacedBrick(0, 0, 2);
  // The direction is a unit vector that is scaled to one slot: from y -57 the brick goes down 105
  // to -162. The last argument decides whether landing sets m_Destory.
  brick->MoveDir({0, -1, 0}, 0.2f, false);
  Seconds(0.2f + kFrame);
  EXPECT_FALSE(brick->m_Tween);
  EXPECT_FALSE(brick->m_Destory);
  ExpectNear(brick->transform().localPosition, {-210.0f, -162.0f, 0.0f});
}

TEST_F(BrickTest, MergePulseGrowsThenSnapsBack) {
  Brick* brick = PlacedBrick(0, 0, 2);
  brick->ShowCombine();
  Seconds(0.25f);
  EXPECT_TRUE(brick->m_Tween);
  // Halfway through, the scale must be clearly above 1 and at most 1.5. At the end it is compared
  // exactly with 1, because a leftover fraction would stay visible on the board.
  EXPECT_GT(brick->transform().localScale.x, 1.1f);
  EXPECT_LE(brick->transform().localScale.x, 1.5f);
  Seconds(0.25f + kFrame);
  EXPECT_FALSE(brick->m_Tween);
  EXPECT_EQ(brick->transform().localScale, Vec3::one());
}

TEST_F(BrickTest, FallingOutWaitsItsDelayLandsSevenRowsLowerAndIsDestroyed) {
  Brick* brick = PlacedBrick(3, 2, 64);
  // The reference turns false once the object is gone, so the test can ask about it without using
  // the raw brick pointer, which is invalid after the destruction.
  engine::ObjectRef object(brick->gameObject());
  const Vec3 start = brick->transform().localPosition;
  brick->MoveToDeep(0.3f);
  // The row changes at once, 2 + 7 = 9, although the brick has not moved yet and m_Tween is
  // already true during the delay.
  EXPECT_EQ(brick->m_Index, 9);
  EXPECT_TRUE(brick->m_Tween);
  Seconds(0.3f - kFrame);
  EXPECT_EQ(brick->transform().localPosition, start);  // still waiting out the delay
  Seconds(0.4f);
  ASSERT_TRUE(object);
  EXPECT_LT(brick->transform().localPosition.y, start.y);
  EXPECT_TRUE(brick->m_Tween);
  Seconds(0.1f + 2 * kFrame);
  EXPECT_FALSE(object);  // destroyed after landing at row 9: y = -57 - 945
}

// Records where its object was when it was destroyed.
class DestroyWitness : public engine::Behaviour<DestroyWitness> {
 public:
  // The witness writes through this pointer when its object is destroyed, so the target has to
  // live at least that long.
  explicit DestroyWitness(Vec3* out) : out_(out) {}
  void OnDestroy() override { *out_ = transform().localPosition; }

 private:
  Vec3* out_;
};

TEST_F(BrickTest, FallingOutLandsAtTheSlotOfTheNewRow) {
  Brick* brick = PlacedBrick(0, 1, 8);
  engine::ObjectRef object(brick->gameObject());
  // The start value is no slot position, so the test fails if OnDestroy does not run. The expected
  // landing is row 1 + 7 = 8, at (-210, -897).
  Vec3 landed{1, 1, 1};
  brick->gameObject()->AddComponent<DestroyWitness>(&landed);
  brick->MoveToDeep(0.0f);
  Seconds(0.5f + 2 * kFrame);
  ASSERT_FALSE(object);
  ExpectNear(landed, Brick::SlotPosition(0, 8));
}

// ---- preview ----------------------------------------------------------------------------

TEST_F(BrickTest, PreviewStartsUnderTheMiddleAndFollowsItsColumn) {
  auto tmpl = BuildBrickTemplate();
  engine::GameObject* object = engine::CreateObject("Next", container_);
  auto* image = object->AddComponent<engine::Image>();
  engine::GameObject* label = engine::CreateObject("Text", object);
  label->AddComponent<engine::Text>();
  // The image is in place before Next is added, because adding Next already moves the object to
  // the middle and turns its touches off. The odd position here proves the move.
  object->transform.localPosition = {5, 5, 0};
  Next* next = object->AddComponent<Next>();
  EXPECT_EQ(object->transform.localPosition, (Vec3{0, -470, 0}));
  EXPECT_FALSE(image->raycastTarget);

  // The preview is hidden first to show that Init switches it on again as well as setting column,
  // number and colour.
  object->SetActive(false);
  next->Init(4, 8);
  EXPECT_EQ(next->Index(), 4);
  EXPECT_EQ(next->Value(), 8);
  EXPECT_TRUE(object->activeSelf());
  EXPECT_EQ(object->transform.localPosition, (Vec3{210, -470, 0}));
  EXPECT_EQ(image->color(), ConfigeManagerByNewGame::Instance()->GetColor(8));
  EXPECT_EQ(next->m_Text->text(), "8");
  EXPECT_EQ(next->m_Text->color(), engine::Color::white());
  next->Init(0, 2);
  EXPECT_EQ(object->transform.localPosition, (Vec3{-210, -470, 0}));
}

// A skin without the number's picture shows the plain square in the number's colour, on the
// preview as on a brick, instead of the last skin's picture.
TEST_F(BrickTest, PreviewAndBrickFallBackToThePlainSquareInASkinWithoutThePicture) {
  ConfigeManagerByNewGame* skins = ConfigeManagerByNewGame::Instance();
  skins->m_ConfigList = ConfigeManagerByNewGame::DefaultConfigList();
  skins->m_ConfigList.emplace_back(SkinType::unkown, SkinType::unkown, 0, "#FFFFFF");  // no pictures at all
  // The dictionary is emptied before Init runs again, so that the skins are set up from the list
  // just extended and not mixed with earlier entries.
  skins->m_ConfigDic.clear();
  skins->Init();
  engine::GameObject* object = engine::CreateObject("Next", container_);
  auto* image = object->AddComponent<engine::Image>();
  const std::shared_ptr<engine::Sprite> plain = SkinInfo::LoadIfPresent(SkinInfo::SpritePath(SkinType::DAY, "brick"));
  image->SetSprite(plain);
  engine::CreateObject("Text", object)->AddComponent<engine::Text>();
  Next* next = object->AddComponent<Next>();
  Brick* brick = factory_->CreateBrick(1, 0, 64, 8192);

  skins->m_SkinInUse = SkinType::NIGHT;
  next->Init(2, 64);
  brick->RefreshNumber(64, 8192);
  ASSERT_NE(image->sprite(), nullptr);
  EXPECT_EQ(image->sprite()->path(), "UI/NIGHT/64");
  // White leaves the picture's own colours unchanged. The number's colour is used as a tint on the
  // plain square, as checked further down.
  EXPECT_EQ(image->color(), engine::Color::white());
  EXPECT_EQ(brick->m_Image->sprite(), image->sprite());

  skins->m_SkinInUse = SkinType::unkown;
  // Changing the skin field does not redraw anything by itself here: the preview is told through
  // UseSkin and the brick is refreshed through RefreshNumber.
  next->UseSkin(SkinType::unkown);
  brick->RefreshNumber(64, 8192);
  // Sprites are compared by pointer, so preview and brick must both end up with the very sprite
  // loaded above, not a second copy of it.
  EXPECT_EQ(image->sprite(), plain);
  EXPECT_EQ(image->color(), skins->GetColor(64));
  EXPECT_EQ(brick->m_Image->sprite(), plain);
  EXPECT_EQ(brick->m_Image->color(), skins->GetColor(64));
  skins->m_SkinInUse = SkinType::NIGHT;
}

TEST(BrickColours, OneColourPerPowerOfTwoUpTo2To24) {
  ConfigeManagerByNewGame skins;
  std::vector<engine::Color> seen;
  for (int k = 1; k <= 24; ++k) {
    const engine::Color c = skins.GetColor(1 << k);
    // The number 2 to the power k sits at index k - 1: 2 is at 0, 16 at 3 and 2 to the power 24 at
    // 23. Black is left out of the table because it stands for a number without a colour.
    EXPECT_EQ(c, skins.colors[static_cast<std::size_t>(k - 1)]);
    EXPECT_NE(c, engine::Color::black());
    EXPECT_EQ(std::count(seen.begin(), seen.end(), c), 0) << k;
    seen.push_back(c);
  }
  // The values lie just outside the rule: 1 is a power of two but below the first entry, 1 << 25
  // is above the last, and the others are zero, negative or no power of two.
  for (int value : {0, -1, 1, 3, 6, 1 << 25, -2, 2147483647})
    EXPECT_EQ(skins.GetColor(value), engine::Color::black()) << value;
}

}  // namespace
}  // namespace bricks_test

namespace bricks_test {
namespace {

// A drawn frame: the board's bricks and the preview show their colours where they sit.
TEST_F(BrickTest, BricksAreDrawnInTheirColourAtTheirSlots) {
  Frames(1);  // the flow controller's start dresses the scene in the skin in use first
  engine::GameObject* canvasObject = scenes::MakeCanvas("Board", {640.0f, 1136.0f}, 0.5f);
  container_->SetParent(canvasObject);
  // With the container at 560, row 0 sits at 560 - 57 = 503 and row 1 at 398 in the canvas.
  container_->transform.localPosition = {0.0f, 560.0f, 0.0f};
  Brick* left = PlacedBrick(0, 0, 2);
  Brick* right = PlacedBrick(4, 1, 1024);
  Brick* overflow = PlacedBrick(2, 0, 16384);
  // The pixels are read from a drawn frame, so this one has to run after the bricks are placed and
  // before the first read.
  Frames(1);
  auto* canvas = canvasObject->GetComponent<engine::Canvas>();
  auto pixel = [&](const Brick* brick) {
    // Off the label: below its left end, inside the rounded square.
    const Vec3 p = brick->transform().position() + Vec3{-30.0f, -28.0f, 0.0f};
    // The offset of 30 and 28 stays within the square, whose half side is 50.5. The point is
    // turned into screen pixels first because the canvas scales its own units.
    const engine::Vec2 s = engine::UI::CanvasToScreen(*canvas, {p.x, p.y});
    return game_.engine().renderer().ReadPixel(static_cast<int>(s.x), static_cast<int>(s.y));
  };
  // The square's picture shades the colour a little (highlight above, shadow below).
  auto same = [](engine::Pixel px, engine::Color c) {
    // Colours run from 0 to 1 and pixels from 0 to 255, hence the factor. A difference of 24 per
    // channel allows for the shading.
    return std::abs(px.r - c.r * 255.0f) <= 24.0f && std::abs(px.g - c.g * 255.0f) <= 24.0f &&
           std::abs(px.b - c.b * 255.0f) <= 24.0f;
  };
  EXPECT_TRUE(same(pixel(left), ColourOf(2)));
  EXPECT_TRUE(same(pixel(right), ColourOf(1024)));
  // The number 16384 is above the default limit of 8192, so the square is drawn in the colour of
  // 8192.
  EXPECT_TRUE(same(pixel(overflow), ColourOf(8192)));
}

}  // namespace
}  // namespace bricks_test
