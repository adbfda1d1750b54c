// LevelPanel: the card of level mode. Before a level it shows the level's mission and reward
// ("Start"); after it, the completion with the coins won ("Next level") or the failure
// ("Retry"). Its second button goes home.
//
//   ShowMission(level, mission, reward)   Primary(): GameManager::BeginLevel()
//   ShowCompleted(level, reward)          Primary(): GameManager::NextLevel()
//   ShowFailed(level, reason)             Primary(): GameManager::RetryLevel()
//   Secondary()                           GameManager::LevelHome()
// Each Show... fills the card and opens it (Open(nullptr, 0)).
#pragma once

#include <string>

#include "engine/core/object.h"
#include "ui/game_show.h"

namespace engine {
class Text;
}

class LevelPanel : public engine::Behaviour<LevelPanel, GameShow> {
 public:
  enum class Kind { Mission, Completed, Failed };

  engine::Text* m_Title = nullptr;        // "Level 3", "Level complete!", "Level failed"
  engine::Text* m_Mission = nullptr;      // the mission, or what happened
  engine::Text* m_Reward = nullptr;       // "+15"
  engine::Text* m_PrimaryText = nullptr;  // label of the first button
  engine::GameObject* m_Trophy = nullptr; // shown on completion
  Kind m_Kind = Kind::Mission;

  void ShowMission(int level, const std::string& mission, int reward);
  void ShowCompleted(int level, int reward);
  void ShowFailed(int level, const std::string& reason);
  void Primary();
  void Secondary();

 private:
  void Fill(Kind kind, const std::string& title, const std::string& body, const std::string& reward,
            const std::string& primaryKey);
};
