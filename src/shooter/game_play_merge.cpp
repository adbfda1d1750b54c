// The merge resolution: one pass per Check state, the chain walk of a centre, big numbers and
// the speed-up notice.
#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

#include "config/config_manager.h"
#include "config/game_config.h"
#include "core/brick_numbers.h"
#include "core/debug_manager.h"
#include "core/saturating_add.h"
#include "engine/core/runtime.h"
#include "engine/tween/tween.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "feedback/audio_manager.h"
#include "feedback/effect_manager.h"
#include "feedback/money_manager.h"
#include "feedback/score_hit_manager.h"
#include "feedback/shake_manager.h"
#include "feedback/text_tweener.h"
#include "i18n/localization.h"
#include "player/game_data_manager.h"
#include "reward/red_envelope_manager.h"
#include "shooter/brick.h"
#include "shooter/game_play_manager.h"

namespace {

// Directions of a move towards a merge partner.
constexpr int kLeft = 1;
constexpr int kRight = 2;
constexpr int kUp = 3;
constexpr int kDown = 4;

// Largest doubling count that keeps number * 2^count inside an int. Anything that large is
// above the board's largest number and becomes -1 anyway, so capping changes no outcome.
int SafeCount(int number, int count) {
  if (number <= 0 || count <= 0) return count;
  // Grows while one more doubling still fits, up to 2^30. For 2048, which is 2^11, a count of 25
  // is cut to 19, since 2^11 times 2^19 is 2^30.
  int room = 0;
  while (room < count && number <= (1 << 29) >> room) ++room;
  return room;
}

}  // namespace

// Null stands for an empty slot and matches nothing. Numbers of 0 or less never match either, so a
// brick turned to -1 after an overflow takes no part in merges.
bool GamePlayManager::Equal(const Brick* a, const Brick* b) {
  return a && b && a->m_Number > 0 && a->m_Number == b->m_Number;
}

// Side by side or directly above each other, never diagonal: column 2 row 3 touches column 3 row 3
// but not column 3 row 4. Both bricks must exist, and their m_Index must match their real rows,
// which ApplyDoublings() restores after each removal.
bool GamePlayManager::Neighbours(const Brick* a, const Brick* b) {
  if (a->m_Array == b->m_Array) return std::abs(a->m_Index - b->m_Index) == 1;
  return std::abs(a->m_Array - b->m_Array) == 1 && a->m_Index == b->m_Index;
}

// One pass, in its phases. A pass either finishes the last pass's merges (and asks for another
// pass on the settled board), or ends the shot, or starts the next merges.
void GamePlayManager::Check() {
  MoneyManager* money = MoneyManager::Instance();
  LandShot(*money);
  // Merges take two passes each. Take a column of 8 and 4 hit by a 4: pass one sends the lower 4
  // into the upper, pass two makes it 8 and closes the gap, pass three joins the two 8s, pass four
  // makes 16, and pass five finds nothing and settles.
  if (ApplyDoublings()) {
    CloseGaps(*money);
    return;
  }
  bool overflow = false;
  const int largest = LargestNumber(overflow);
  GameDataManager::Instance()->SetDownSpeed(largest);
  // An overflow ends the pass before neighbours are counted, so no new merge starts on a board
  // that is about to be cleared.
  if (overflow) {
    ToBouns();
    return;
  }
  if (!CountNeighbours()) {
    Settle(largest);
    return;
  }
  ChooseCentres();
  ShakeManager::Instance()->DoShake();
  ChangeState(GameState::Tween);
  // Comes after the state change because a milestone message may pause the board, and a later
  // ChangeState() would undo that pause.
  openAchievement(largest);
}

// The flag is cleared at once, so the push-back happens once per shot although a shot can lead to
// many passes.
void GamePlayManager::LandShot(MoneyManager& money) {
  if (!m_Hit) return;
  m_Hit = false;
  // The board never rises above its starting height: a descent of 50 with a push-back of 80 gives
  // 0.
  m_DownValue = std::max(0.0f, m_DownValue - m_HitValue);
  AudioManager::Instance()->PlayHitAudio();
  // The coin is collected only by a shot into its own column; the count of merges towards the next
  // coin then starts over.
  if (money.m_State && money.m_Array == m_LasetSelect) {
    money.ShowTweener();
    GameDataManager::Instance()->CollectMoney();
    m_CombineTimes = 0;
    getMoney_ = SaturatingAdd(getMoney_, 1);
  }
}

// m_Count is the number of doublings a centre has earned: a 4 with a count of 2 becomes 16. Bricks
// removed here may still be listed in m_ChangeList, which must not be read until CountNeighbours()
// has rebuilt it.
bool GamePlayManager::ApplyDoublings() {
  bool removedAny = false;
  const engine::Vec3 rootPos = m_Scene.m_ContentRoot ? m_Scene.m_ContentRoot->transform.localPosition : engine::Vec3{};
  // The skin and colour table are the same for every brick of the pass.
  std::optional<BrickLook> look;
  auto lookNow = [&look]() -> const BrickLook& {
    if (!look) look = BrickLook::Current();
    return *look;
  };
  // The player data and the score floats are looked up once, at the first brick that grew.
  GameDataManager* data = nullptr;
  ScoreHitManager* scores = nullptr;
  for (auto& [column, bricks] : m_BricksDic) {
    bool removed = false;
    // Runs from the bottom up so that erasing a brick does not shift the ones still to be visited.
    for (int i = static_cast<int>(bricks.size()) - 1; i >= 0; --i) {
      Brick* brick = bricks[static_cast<std::size_t>(i)];
      if (brick->m_Destory) {
        engine::Destroy(brick->gameObject());
        bricks.erase(bricks.begin() + i);
        removed = true;
        continue;
      }
      const int before = brick->m_Number;
      brick->m_Count = SafeCount(before, brick->m_Count);
      brick->RefreshNumber(m_MaxValue, lookNow());
      const int grown = brick->m_Number;
      // Bricks that took part in no merge stop here and earn neither score nor push-back.
      if (grown <= before) continue;
      // The per-number tally: merge missions count the numbers formed.
      if (auto tally = m_BrickNumDic.find(grown); tally != m_BrickNumDic.end()) tally->second += 1;
      if (!data) data = GameDataManager::Instance();
      ProcessBigNumCount(grown, *data);
      // A number above m_MaxValue earns a fixed score; the brick keeps that number until
      // LargestNumber() turns it into -1 in the next pass.
      const int gained = grown > m_MaxValue ? m_MaxValueScore : grown;
      m_Score = SaturatingAdd(m_Score, gained);
      // ShowScoreTweener(gained, pos) with the manager at hand.
      if (!scores) scores = ScoreHitManager::Instance();
      // The brick's position is relative to the sinking root, so the root's own position is added
      // to place the score where the brick is seen.
      scores->ShowScore(gained, brick->transform().localPosition + rootPos);
      // The push-back grows with the power of two formed: a new 16 lifts the board by 4 times
      // m_CombineValue, a new 1024 by 10 times, but not past the top.
      m_DownValue = std::max(0.0f, m_DownValue - std::log2(static_cast<float>(grown)) * m_CombineValue);
    }
    if (!removed) continue;
    removedAny = true;
    RefreshScore();
    // The column slides up over its gaps.
    for (std::size_t row = 0; row < bricks.size(); ++row) {
      Brick* brick = bricks[row];
      // Gives each brick its new row, on which Neighbours() and later moves depend, before it
      // slides there.
      brick->Init(brick->m_Array, static_cast<int>(row), brick->m_Number, m_MaxValue, lookNow());
      brick->MoveTarget(false);
    }
  }
  return removedAny;
}

void GamePlayManager::CloseGaps(MoneyManager& money) {
  // The coin stays just below its column's last brick: if the column shrinks from 5 bricks to 4,
  // it moves to row 4. A coin already in motion is left alone.
  if (money.m_State && !money.m_Tween) money.MoveTarget(money.m_Array, ColumnLength(money.m_Array));
  // Needed besides the refresh in ApplyDoublings(), which skips a column where a brick grew but
  // none was removed, as when its partner came from the side.
  RefreshScore();
  ChangeState(GameState::Tween);
}

int GamePlayManager::LargestNumber(bool& overflow) {
  int largest = 0;
  overflow = false;
  for (auto& [column, bricks] : m_BricksDic) {
    for (Brick* brick : bricks) {
      // Taken before the brick becomes -1, so the speed and Check() still see the number that
      // overflowed.
      largest = std::max(largest, brick->m_Number);
      if (brick->m_Number > m_MaxValue) {
        brick->RefreshNumber(-1, m_MaxValue);
        overflow = true;
        break;
      }
    }
  }
  return largest;
}

// All counts must be complete before ChooseCentres() compares them, hence a loop of its own.
// Bricks without an equal neighbour are not written to, so their m_Count has to be 0 already.
bool GamePlayManager::CountNeighbours() {
  CacheColumns();
  m_ChangeList.clear();
  for (auto& [column, bricks] : m_BricksDic) {
    for (std::size_t r = 0; r < bricks.size(); ++r) {
      Brick* brick = bricks[r];
      const int row = static_cast<int>(r);
      int count = 0;
      if (Equal(brick, BrickAt(column, row + 1))) ++count;
      if (Equal(brick, BrickAt(column, row - 1))) ++count;
      if (Equal(brick, BrickAt(column - 1, row))) ++count;
      if (Equal(brick, BrickAt(column + 1, row))) ++count;
      if (count == 0) continue;
      m_ChangeList.push_back(brick);
      brick->SetCount(count);
    }
  }
  return !m_ChangeList.empty();
}

// If the game has ended, no coin is placed and aiming does not resume.
void GamePlayManager::Settle(int largest) {
  if (CheckGameOver()) return;
  GiveMoney();
  ChangeState(GameState::Handle);
  openAchievement(largest);
}

// A brick stays as centre when it has more equal neighbours than any of its partners, and moves
// when it has fewer. In a row of three 4s the counts are 1, 2, 1, so both ends move into the
// middle, which becomes 16.
void GamePlayManager::ChooseCentres() {
  // The feedback managers and the skin are looked up once for all centres of the pass.
  bool feedbackFound = false;
  AudioManager* audio = nullptr;
  EffectManager* effects = nullptr;
  SkinType skin = SkinType::unkown;
  for (auto& [column, bricks] : m_BricksDic) {
    for (std::size_t r = 0; r < bricks.size(); ++r) {
      Brick* brick = bricks[r];
      const int row = static_cast<int>(r);
      int best = 0;
      int dir = 0;
      if (Brick* left = BrickAt(column - 1, row); Equal(brick, left)) {
        dir = kLeft;
        best = left->m_Count;
      }
      // Using >= here and below lets a later direction win a tie between partners: above beats
      // below, below beats right, and right beats left.
      if (Brick* right = BrickAt(column + 1, row); Equal(brick, right) && right->m_Count >= best) {
        dir = kRight;
        best = std::max(best, right->m_Count);
      }
      if (Brick* below = BrickAt(column, row + 1); Equal(brick, below) && below->m_Count >= best) {
        dir = kDown;
        best = std::max(best, below->m_Count);
      }
      if (Brick* above = BrickAt(column, row - 1); Equal(brick, above) && above->m_Count >= best) {
        dir = kUp;
        best = std::max(best, above->m_Count);
      }

      const int count = brick->m_Count;
      bool centre = false;
      if (count > best) {
        centre = true;
      } else if (count < best) {
        brick->MoveToCombine(dir);
      } else if (best > 0) {
        // A tie: in a column the upper brick stays; across columns the brick on the side of
        // the last shot stays.
        switch (dir) {
          case kDown:
            centre = true;
            break;
          case kUp:
            brick->MoveToCombine(kUp);
            break;
          case kRight:
            // With equal bricks in columns 1 and 2 and the last shot in 2, the one in 1 moves
            // right and the one in 2 stays. With the last shot in 1 the roles swap. Exactly one of
            // the pair must move, so this test and the one for kLeft have to stay mirror images.
            if (column < m_LasetSelect) brick->MoveToCombine(kRight);
            else centre = true;
            break;
          case kLeft:
            if (column > m_LasetSelect) brick->MoveToCombine(kLeft);
            else centre = true;
            break;
          default:
            break;
        }
      }
      if (!centre) continue;
      // The walk only passes through bricks with a count of 2 or more, so without such a partner
      // it would add nothing.
      if (best >= 2) recursionBrick(brick, brick, nullptr);
      brick->ShowCombine();
      if (!feedbackFound) {
        feedbackFound = true;
        audio = AudioManager::Instance();
        effects = EffectManager::Instance();
        skin = GameDataManager::Instance()->m_UseSkinType;
      }
      // PlayCombineAudio(m_CombineOneTimes) and PlayEffect(pos, n) with the managers at hand.
      if (audio) audio->PlayCombineAudio(m_CombineOneTimes);
      // Raised after the sound, so the first merge counted from 0 plays with 0, the next with 1.
      // Both counters grow by one per centre, however many bricks move into it.
      m_CombineOneTimes += 1;
      m_CombineTimes += 1;
      if (effects) effects->PlayEffect(brick->transform().localPosition, brick->m_Number, skin);
    }
  }
}

// Adds one doubling to the centre for each brick reached along the chain. In a row of four 4s hit
// in column 1, that brick starts with 2, reaches column 2 and ends with 3, giving 32. The raised
// count also makes column 2, still at 2, lose the comparison and move instead of becoming a second
// centre.
void GamePlayManager::recursionBrick(Brick* combineBrick, Brick* selfBrick, Brick* ignoreBrick) {
  if (!combineBrick || !selfBrick) {
    DebugManager::Instance()->LogError("GamePlayManager.recursionBrick param is null");
    return;
  }
  // A walk starts at its centre, which counts as reached.
  if (walkDepth_ == 0) {
    reached_.clear();
    reached_.push_back(combineBrick);
  }
  ++walkDepth_;
  for (Brick* x : m_ChangeList) {
    if (x == selfBrick || x == ignoreBrick) continue;
    // A brick with a single equal neighbour is the end of a chain and adds nothing.
    if (x->m_Count < 2 || x->m_Number != selfBrick->m_Number || x->m_Number <= 0) continue;
    if (!Neighbours(x, selfBrick)) continue;
    // Keeps a closed shape from being walked in circles. In a square of four equal bricks each of
    // the other three is counted once, so the centre goes from 2 to 5.
    if (std::find(reached_.begin(), reached_.end(), x) != reached_.end()) continue;
    reached_.push_back(x);
    combineBrick->m_Count += 1;
    recursionBrick(combineBrick, x, selfBrick);
  }
  --walkDepth_;
}

void GamePlayManager::gaProcessBigNumCount(int num) { ProcessBigNumCount(num, *GameDataManager::Instance()); }

void GamePlayManager::ProcessBigNumCount(int num, GameDataManager& data) {
  // The configuration is read once per frame: a pass may ask for every brick that grew.
  if (!redConfig_ || redConfigFrame_ != engine::Time::frameCount()) {
    redConfig_ = TovarGames::Config::ConfigManager<NewLogic::Config::GameConfig>::Instance()->GetConfig();
    redConfigFrame_ = engine::Time::frameCount();
  }
  const float now = engine::Time::time();
  // Needs both a large enough number and enough time since the last check, so a run of big merges
  // asks only once per interval.
  if (num > redConfig_->shooterMinCanShowRedNum && now - GameTime > redConfig_->shooterRedTime) {
    GameTime = now;
    if (tovar::RedEnvelopeManager* red = tovar::RedEnvelopeManager::Instance) red->CheckRedPacket(nullptr, nullptr);
  }
  switch (num) {
    case kFirstBigNumber:
      data.m_process2048 = SaturatingAdd(data.m_process2048, 1);
      break;
    case kSecondBigNumber:
      data.m_process4096 = SaturatingAdd(data.m_process4096, 1);
      break;
    case kLastBigNumber:
      data.m_process8192 = SaturatingAdd(data.m_process8192, 1);
      break;
    default:
      // Numbers outside the range are ordinary and pass silently; one inside it that matches none
      // of the cases is logged.
      if (num >= kFirstBigNumber && num <= kLastBigNumber) DebugManager::Instance()->LogError("GamePlayManager.gaProcessBigNumCount error");
      break;
  }
}

// The notice stays pending if it can't play yet, and a later LevelUpTween() picks it up with the
// text set here.
void GamePlayManager::SetLevelUpContent(bool Leapfrogto) {
  m_isOpenLevelUpTip = true;
  if (m_Scene.m_LevelUpText)
    m_Scene.m_LevelUpText->SetText(Localization::Instance()->GetLable(Leapfrogto ? "SPEEDLEVELUPTIP2" : "SPEEDLEVELUPTIP"));
  if (GameDataManager::Instance()->m_isOpenAchieve == 2) LevelUpTween();
}

void GamePlayManager::LevelUpTween() {
  const int mode = GameDataManager::Instance()->GameMode();
  // A pending notice stays pending in these modes, since the flag is cleared only after this test.
  if (mode == 0 || mode == GameDataManager::kLevelMode || !m_isOpenLevelUpTip) return;
  m_isOpenLevelUpTip = false;
  if (!m_Scene.m_levelBg) return;
  engine::GameObject* bg = m_Scene.m_levelBg->gameObject();
  bg->transform.localScale = engine::Vec3::one();
  bg->SetActive(true);
  if (m_Scene.m_LevelUpTweenr) m_Scene.m_LevelUpTweenr->Show(2.0f, 0.0f);
  engine::Image* image = m_Scene.m_levelBg;
  TextTweener* text = m_Scene.m_LevelUpTweenr;
  // The callbacks run seconds later, when the text or the image may be gone, so they hold
  // references they can test.
  engine::Ref<TextTweener> textRef(text);
  engine::Ref<engine::Image> imageRef(image);
  // A fade left from an earlier notice would otherwise finish during this one and hide it.
  engine::DOTween::Kill(static_cast<const engine::Component*>(image));
  // The background holds for 2 seconds, then fades for 2; the text stops as the fade starts. At
  // the end the opacity is restored while the object is switched off, so the next notice begins
  // fully visible.
  engine::DOFade(image, 0.0f, 2.0f)
      .SetDelay(2.0f)
      .OnStart([textRef] {
        if (TextTweener* t = textRef.get()) t->Stop();
      })
      .OnComplete([imageRef] {
        if (engine::Image* img = imageRef.get()) {
          engine::Color c = img->color();
          c.a = 1.0f;
          img->SetColor(c);
          img->gameObject()->SetActive(false);
        }
      });
}

void GamePlayManager::PlayEffect(engine::Vec3 pos, int num) { EffectManager::Instance()->PlayEffect(pos, num); }

void GamePlayManager::PlayCombineAudio(int times) { AudioManager::Instance()->PlayCombineAudio(times); }
