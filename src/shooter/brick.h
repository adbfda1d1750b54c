// Brick: one brick of the shooter board; a coloured square with its number that knows its
// column and row and animates itself into place, towards a merge partner or out of the board.
//
// Geometry (local to the brick container, the object of BricksFactoryManager)
//   Brick::SlotPosition(array, index)      (-210 + 105*array, -57 - 105*index, 0)
//   Brick::LaunchPosition(array)           (105*(array - 2), -744, 0): where new bricks start
//   BuildBrickTemplate()                   a brick template tree: square image + child "Text"
//
// Operations
//   Init(array, index, number, maxvalue)   column, row, number; square ignores touches; size and look
//   UpdateSize()                           101 x 101, or 120 x 120 with the NEON skin in use
//   RefreshNumber(number, maxvalue)        sets the number, then size and look
//   RefreshNumber(maxvalue)                applies pending doublings: number * 2^m_Count, count 0
//   SetCount(count)                        m_Count = count
//   MoveTarget(isShow)                     flies to its slot in m_Time; isShow: landing effect there
//   MoveToCombine(dir)                     1 left, 2 right, 3 up, 4 down: one slot, then m_Destory
//   MoveDir(dir, time, destory)            moves by dir * 105 in time; then m_Destory = destory
//   ShowCombine()                          merge pulse: scale to 1.5 in m_Time, then back to 1
//   MoveToDeep(delay)                      falls 7 rows in 0.5 s after delay, then is destroyed
//   ButtonState(state)                     square's raycast target on (whatever state is)
//   BrickLook::Current()                   skin size and colour table, read once for many bricks;
//                                          Init and RefreshNumber(maxvalue) take one optionally
// Init and RefreshNumber(maxvalue) leave the square and label alone when they already show the
// same number and limit in the same skin (a pass refreshes every brick; few change);
// RefreshNumber(number, maxvalue) always sets them (after a palette change, say).
// m_Tween is true while one of its animations runs; the board polls it. A brick made by the
// factory slides, moves and pulses with the other bricks of its frame on one clock
// (BrickMotions); MoveToDeep and bricks made otherwise have a tween each. The square shows the
// skin's picture of its number (else the plain brick in the number's colour) and the label the
// skin's number colour; labels of four digits and more shrink so that they stay inside.
#pragma once

#include <memory>

#include "core/skin_type.h"
#include "shooter/brick_motions.h"
#include "engine/core/math.h"
#include "engine/core/object.h"

namespace engine {
class Image;
class Sprite;
class Text;
}  // namespace engine
class BricksFactoryManager;
class ConfigeManagerByNewGame;

// What a brick's size and colours depend on. A pass over the board reads it once instead of
// once per brick.
struct BrickLook {
  bool neon = false;                                // the NEON skin is in use
  ConfigeManagerByNewGame* skins = nullptr;         // pictures and colours per number

  static BrickLook Current();
};

class Brick : public engine::Behaviour<Brick> {
 public:
  static constexpr float kSlotSize = 105.0f;       // distance between neighbouring slots
  static constexpr float kLaunchY = -744.0f;       // y of the launch line
  static constexpr float kNormalSize = 101.0f;     // square side
  static constexpr float kNeonSize = 120.0f;       // square side with the NEON skin
  static constexpr float kDeepTime = 0.5f;         // fall duration of MoveToDeep
  static constexpr int kDeepRows = 7;              // rows fallen by MoveToDeep

  int m_Array = 0;                     // column, 0 to 4
  int m_Index = 0;                     // row, 0 at the top
  int m_Number = 0;                    // the number; -1 marks an overflowed brick
  engine::Image* m_Image = nullptr;    // the square (scene; found on the object when unset)
  engine::Text* m_Text = nullptr;      // the number label (scene; found below when unset)
  bool m_Tween = false;                // an animation of this brick is running
  bool m_Destory = false;              // moved into its merge partner; to be removed
  int m_Count = 0;                     // equal neighbours, later the doublings to apply
  float m_Time = 0.5f;                 // slot flight, merge move and merge pulse, seconds

  static engine::Vec3 SlotPosition(int array, int index);
  static engine::Vec3 LaunchPosition(int array);

  void Awake() override;
  void RemapReferences(const engine::CloneMap& map) override;

  void Init(int array, int index, int number, int maxvalue);
  void Init(int array, int index, int number, int maxvalue, const BrickLook& look);
  void UpdateSize();
  void RefreshNumber(int number, int maxvalue);
  void RefreshNumber(int maxvalue);
  void RefreshNumber(int maxvalue, const BrickLook& look);
  void SetCount(int count);
  void MoveTarget(bool isShow);
  void MoveToCombine(int dir);
  void MoveDir(engine::Vec3 dir, float time, bool destory);
  void ShowCombine();
  void MoveToDeep(float delay);
  void ButtonState(bool state);
  void EndMotion(BrickMotions::Ending ending);  // a slide, merge move or pulse has ended
  void SetFactory(BricksFactoryManager* factory);

  // The square of a number: the skin's picture of value (white tint), else plain in the colour
  // of value. The board's bricks and the next-brick preview show their numbers so.
  static void ShowPicture(engine::Image& image, const std::shared_ptr<engine::Sprite>& plain, int value,
                          ConfigeManagerByNewGame& skins);

 private:
  static int LabelSize(int baseSize, int digits);  // font size of a number label
  void FindParts();
  BrickLook LookNow() const;
  void UpdateSize(const BrickLook& look);
  void RefreshDisplay(int maxvalue, const BrickLook& look);
  bool Showing(int maxvalue, const BrickLook& look) const;  // shows m_Number so already

  // What the square and label were last set for. Init and RefreshNumber(maxvalue) set them
  // again only when it changed (RefreshNumber(number, maxvalue) always does).
  struct Shown {
    bool valid = false;
    int number = 0;
    int maxvalue = 0;
    const ConfigeManagerByNewGame* skins = nullptr;
    SkinType skin = SkinType::unkown;
  };
  Shown shown_;

  void Animate(BrickMotions::Channel channel, engine::Vec3 to, float seconds, BrickMotions::Ending ending);

  engine::Ref<BricksFactoryManager> factory_;  // the maker whose motions this brick joins (none: a tween each)
  int baseFontSize_ = 0;  // the label's size from the template; long numbers are set smaller
  std::shared_ptr<engine::Sprite> plainSprite_;  // the template's square, tinted when no picture fits
};

// A brick template: root "Brick" (Image of 101 x 101, Brick) with a child "Text" (white,
// centred label). Scene content registers it with the flow controller.
std::shared_ptr<engine::GameObject> BuildBrickTemplate();
