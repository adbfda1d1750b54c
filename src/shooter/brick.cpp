/*
 * Draws one numbered brick and runs its movements. A number reaches the screen through Init or
 * RefreshNumber, which size the square and let RefreshDisplay set picture, label and colours;
 * shown_ remembers the last result so that an unchanged brick can be skipped. Slides, merge moves
 * and pulses raise m_Tween and go through Animate to the factory's shared motions or to a tween,
 * and EndMotion settles the result and clears the flag. The fall of MoveToDeep stands apart and
 * destroys the brick. MoveTarget reads its goal from m_Array and m_Index, so these must be set
 * first.
 */
#include "shooter/brick.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cstdint>
#include <iterator>
#include <string>
#include <string_view>

#include "core/brick_numbers.h"
#include "core/debug_manager.h"
#include "engine/tween/tween.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "feedback/object_pool.h"
#include "shooter/bricks_factory_manager.h"
#include "player/game_data_manager.h"
#include "skins/config_manager_by_new_game.h"

namespace {

// Doublings beyond this overflow any int; the brick is far above every board limit by then.
constexpr int kMaxDoublings = 30;

}  // namespace

// Column 2, row 3 gives x = -210 + 210 = 0 and y = -57 - 315 = -372.
engine::Vec3 Brick::SlotPosition(int array, int index) {
  return {-210.0f + kSlotSize * static_cast<float>(array), -57.0f - kSlotSize * static_cast<float>(index), 0.0f};
}

// The x equals that of the column's slots, 210 for column 4 in both, so a launched brick flies
// straight up.
engine::Vec3 Brick::LaunchPosition(int array) {
  return {kSlotSize * static_cast<float>(array - 2), kLaunchY, 0.0f};
}

BrickLook BrickLook::Current() {
  return {GameDataManager::Instance()->UseSkinType() == SkinType::NEON, ConfigeManagerByNewGame::Instance()};
}

void Brick::Awake() { FindParts(); }

// A cloned brick has to point at its own square and label; with the template's pointers it would
// draw on the template.
void Brick::RemapReferences(const engine::CloneMap& map) {
  m_Image = map.Map(m_Image);
  m_Text = map.Map(m_Text);
}

void Brick::FindParts() {
  if (!m_Image) m_Image = gameObject()->GetComponent<engine::Image>();
  if (!m_Text) m_Text = gameObject()->GetComponentInChildren<engine::Text>(true);
  // The size is taken once, before RefreshDisplay shrinks the label for a long number; read again
  // later, it would shrink from an already reduced size. The plain sprite below is kept early for
  // the same reason, as a skin picture soon replaces it.
  if (m_Text && baseFontSize_ == 0) baseFontSize_ = m_Text->fontSize;
  if (m_Image && !plainSprite_) plainSprite_ = m_Image->sprite();
}

BrickLook Brick::LookNow() const {
  // The skin is read only for a brick with a square to size, as UpdateSize does.
  return {m_Image && GameDataManager::Instance()->UseSkinType() == SkinType::NEON, ConfigeManagerByNewGame::Instance()};
}

void Brick::Init(int array, int index, int number, int maxvalue) {
  // The parts must be found before LookNow, which reports no NEON skin while m_Image is unset.
  FindParts();
  Init(array, index, number, maxvalue, LookNow());
}

void Brick::Init(int array, int index, int number, int maxvalue, const BrickLook& look) {
  m_Array = array;
  m_Index = index;
  m_Number = number;
  FindParts();
  if (m_Image) m_Image->raycastTarget = false;
  UpdateSize(look);
  if (!Showing(maxvalue, look)) RefreshDisplay(maxvalue, look);
}

void Brick::UpdateSize() {
  if (!m_Image) return;
  UpdateSize(BrickLook{GameDataManager::Instance()->UseSkinType() == SkinType::NEON, nullptr});
}

void Brick::UpdateSize(const BrickLook& look) {
  if (!m_Image) return;
  const float side = look.neon ? kNeonSize : kNormalSize;
  m_Image->transform().sizeDelta = {side, side};
}

void Brick::RefreshNumber(int number, int maxvalue) {
  m_Number = number;
  const BrickLook look = LookNow();
  UpdateSize(look);
  RefreshDisplay(maxvalue, look);
}

void Brick::RefreshNumber(int maxvalue) { RefreshNumber(maxvalue, LookNow()); }

void Brick::RefreshNumber(int maxvalue, const BrickLook& look) {
  int count = m_Count;
  if (count < 0) count = 0;
  if (count > kMaxDoublings) count = kMaxDoublings;
  // 2^count, exact for every count up to kMaxDoublings.
  const std::int64_t factor = std::int64_t{1} << count;
  // In 64 bits the product of any int and 2^30 fits, so the clamp below sees the true value; 4
  // with a count of 2 becomes 16. The count is then cleared, or the next refresh would double
  // again.
  std::int64_t grown = static_cast<std::int64_t>(m_Number) * factor;
  if (grown > INT_MAX) grown = INT_MAX;
  if (grown < INT_MIN) grown = INT_MIN;
  m_Number = static_cast<int>(grown);
  m_Count = 0;
  UpdateSize(look);
  if (!Showing(maxvalue, look)) RefreshDisplay(maxvalue, look);
}

bool Brick::Showing(int maxvalue, const BrickLook& look) const {
  const ConfigeManagerByNewGame* skins = look.skins ? look.skins : ConfigeManagerByNewGame::Instance();
  // Without a skin manager this is false, so the brick is drawn anew each time. The skin in use is
  // compared too, because it can change inside the same manager.
  return shown_.valid && shown_.number == m_Number && shown_.maxvalue == maxvalue && shown_.skins == skins &&
         skins && shown_.skin == skins->m_SkinInUse;
}

void Brick::SetCount(int count) { m_Count = count; }

void Brick::RefreshDisplay(int maxvalue, const BrickLook& look) {
  ConfigeManagerByNewGame* skins = look.skins ? look.skins : ConfigeManagerByNewGame::Instance();
  shown_ = {true, m_Number, maxvalue, skins, skins ? skins->m_SkinInUse : SkinType::unkown};
  // A number above the limit is drawn as the limit with an empty label: 4096 with a limit of 2048
  // looks like 2048 without digits.
  const bool overflow = m_Number > maxvalue;
  const int shown = overflow ? maxvalue : m_Number;
  if (m_Image && skins) ShowPicture(*m_Image, plainSprite_, shown, *skins);
  if (m_Text) {
    // Most refreshes show the same number again: the label is made without a string.
    char digits[16];
    // to_chars writes no terminating zero, so the label is bounded by the returned end; 16
    // characters hold any int, sign included.
    const char* digitsEnd = overflow ? digits : std::to_chars(digits, digits + sizeof digits, m_Number).ptr;
    const std::string_view label(digits, static_cast<std::size_t>(digitsEnd - digits));
    m_Text->fontSize = LabelSize(baseFontSize_, static_cast<int>(label.size()));
    m_Text->SetText(label);
    m_Text->SetColor(skins && IsBrickNumber(shown) ? skins->GetNumberColor(shown) : engine::Color::white());
  }
}

void Brick::ShowPicture(engine::Image& image, const std::shared_ptr<engine::Sprite>& plain, int value,
                        ConfigeManagerByNewGame& skins) {
  // The skin's picture of the number; without one, the plain brick in the number's colour.
  const std::shared_ptr<engine::Sprite>* icon = IsBrickNumber(value) ? &skins.GetValueIcon(value) : nullptr;
  const bool pictured = icon && *icon;
  const std::shared_ptr<engine::Sprite>& sprite = pictured ? *icon : plain;
  if (image.sprite() != sprite) image.SetSprite(sprite);
  image.SetColor(pictured ? engine::Color::white() : skins.GetColor(value));
}

int Brick::LabelSize(int baseSize, int digits) {
  // Up to three digits at the template's size; longer numbers shrink so that they stay inside.
  static constexpr int kPercentByDigits[] = {100, 100, 100, 100, 80, 64, 54, 46};
  constexpr int kLongest = static_cast<int>(std::size(kPercentByDigits)) - 1;
  // With a template size of 40, four digits give 32 and five give 25 (25.6 cut off); anything
  // longer than seven stays at 46 percent, 18.
  return std::max(1, baseSize * kPercentByDigits[std::clamp(digits, 0, kLongest)] / 100);
}

void Brick::MoveTarget(bool isShow) {
  // The flag goes up before the motion starts, because EndMotion clears it; raised afterwards, it
  // could stay set if the motion ended at once.
  m_Tween = true;
  Animate(BrickMotions::Channel::LocalPosition, SlotPosition(m_Array, m_Index), m_Time,
          isShow ? BrickMotions::Ending::SlidAndLanded : BrickMotions::Ending::Slid);
}

void Brick::MoveToCombine(int dir) {
  switch (dir) {
    case 1: MoveDir({-1.0f, 0.0f, 0.0f}, m_Time, true); break;
    case 2: MoveDir({1.0f, 0.0f, 0.0f}, m_Time, true); break;
    case 3: MoveDir({0.0f, 1.0f, 0.0f}, m_Time, true); break;
    case 4: MoveDir({0.0f, -1.0f, 0.0f}, m_Time, true); break;
    default:
      DebugManager::Instance()->Log("Bricks.MoveToCombine dir error,value =" + std::to_string(dir));
      break;
  }
}

void Brick::MoveDir(engine::Vec3 dir, float time, bool destory) {
  m_Tween = true;
  // The goal is counted from where the brick is now, not from its slot, so the brick should be at
  // rest when this is called. m_Array and m_Index stay as they are.
  const engine::Vec3 end = transform().localPosition + dir * kSlotSize;
  Animate(BrickMotions::Channel::LocalPosition, end, time, destory ? BrickMotions::Ending::Merged : BrickMotions::Ending::Slid);
}

void Brick::ShowCombine() {
  m_Tween = true;
  Animate(BrickMotions::Channel::LocalScale, {1.5f, 1.5f, 1.5f}, m_Time, BrickMotions::Ending::Pulsed);
}

void Brick::Animate(BrickMotions::Channel channel, engine::Vec3 to, float seconds, BrickMotions::Ending ending) {
  // A brick of the factory moves with the others of its frame; any other brick has a tween.
  if (BricksFactoryManager* factory = factory_.get()) {
    factory->motions().Start(*this, channel, to, seconds, ending, factory->gameObject());
    return;
  }
  engine::Tween tween = channel == BrickMotions::Channel::LocalPosition ? engine::DOLocalMove(gameObject(), to, seconds)
                                                                       : engine::DOScale(gameObject(), to, seconds);
  tween.OnComplete([this, ending] { EndMotion(ending); });
}

void Brick::SetFactory(BricksFactoryManager* factory) { factory_ = factory; }

void Brick::EndMotion(BrickMotions::Ending ending) {
  switch (ending) {
    case BrickMotions::Ending::SlidAndLanded:
      if (ObjectPool* pool = ObjectPool::Instance())
        if (engine::GameObject* effect = pool->GetObject()) effect->transform.SetPosition(transform().position());
      break;
    case BrickMotions::Ending::Merged:
      m_Destory = true;
      break;
    case BrickMotions::Ending::Pulsed:
      // The pulse itself only grows to 1.5; the return to normal size is this single step at its
      // end.
      transform().localScale = engine::Vec3::one();
      break;
    case BrickMotions::Ending::Slid:
      break;
  }
  m_Tween = false;
}

void Brick::MoveToDeep(float delay) {
  m_Tween = true;
  // The row changes at once, before the delay: row 2 becomes 9, and y goes from -267 to -1002.
  // m_Tween stays up through the delay as well as the fall.
  m_Index += kDeepRows;
  engine::DOLocalMove(gameObject(), SlotPosition(m_Array, m_Index), kDeepTime).SetDelay(delay).OnComplete([this] {
    m_Tween = false;
    engine::Destroy(gameObject());
  });
}

void Brick::ButtonState(bool /*state*/) {
  if (m_Image) m_Image->raycastTarget = true;
}

std::shared_ptr<engine::GameObject> BuildBrickTemplate() {
  auto root = engine::CreateTemplate("Brick");
  root->transform.sizeDelta = {Brick::kNormalSize, Brick::kNormalSize};
  auto* image = root->AddComponent<engine::Image>();
  image->raycastTarget = false;
  image->SetSprite(SkinInfo::LoadIfPresent(SkinInfo::SpritePath(SkinType::DAY, "brick")));
  engine::GameObject* label = engine::CreateObject("Text", root.get());
  label->transform.sizeDelta = {Brick::kNormalSize - 8.0f, Brick::kNormalSize};
  label->transform.localPosition = {0.0f, 2.0f, 0.0f};
  auto* text = label->AddComponent<engine::Text>();
  // FindParts keeps this as the base size that LabelSize takes its percentages of.
  text->fontSize = 40;
  text->fontStyle = engine::FontStyle::Bold;
  text->alignment = engine::TextAnchor::MiddleCenter;
  text->horizontalOverflow = engine::HorizontalWrapMode::Overflow;
  text->raycastTarget = false;
  auto* brick = root->AddComponent<Brick>();
  brick->m_Image = image;
  brick->m_Text = text;
  return root;
}
