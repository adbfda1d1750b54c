// The shooter's panels on the GameShow base. AchievementPanel carries the milestone text;
// the others are the base behaviour with their own types, so the panel manager can hold one
// of each.
//
//   AchievementPanel::SetText(txt)   m_textTip shows txt
//   AchievementPanel::Continue()     GameManager::AchievementContinue()
#pragma once

#include <string>

#include "engine/core/object.h"
#include "ui/game_show.h"

namespace engine {
class Text;
}

class HomePanel : public engine::Behaviour<HomePanel, GameShow> {};
class ContinuePanel : public engine::Behaviour<ContinuePanel, GameShow> {
 public:
  bool m_ShowTimer = false;  // the count-down runs
};
class PausePanel : public engine::Behaviour<PausePanel, GameShow> {};
class GameOverPanel : public engine::Behaviour<GameOverPanel, GameShow> {};
class PopPanel : public engine::Behaviour<PopPanel, GameShow> {};
class GameOverWatch : public engine::Behaviour<GameOverWatch, GameShow> {};
class GradePanel : public engine::Behaviour<GradePanel, GameShow> {};
class LoadingPanel : public engine::Behaviour<LoadingPanel, GameShow> {};
class LoadPanel : public engine::Behaviour<LoadPanel, GameShow> {};

class AchievementPanel : public engine::Behaviour<AchievementPanel, GameShow> {
 public:
  engine::Text* m_textTip = nullptr;  // the message (found below when unset)

  void Awake() override;
  void RemapReferences(const engine::CloneMap& map) override;
  void SetText(const std::string& txt);
  void Continue();
};
