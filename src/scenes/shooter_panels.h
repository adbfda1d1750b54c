// The panels of the shooter scene: each builder makes one panel under the panel canvas, with
// its item lists (a veil that fades, a card that scales or slides) and its buttons wired to the
// flow controller, and registers it with the panel manager.
//
//   scenes::PanelTexts            the texts the skins recolour, collected while building
//   scenes::BuildShooterPanels(canvas, ui, texts, flow)   every panel of the scene
#pragma once

#include <array>
#include <vector>

#include "engine/core/object.h"
#include "flow/game_manager.h"
#include "ui/game_ui_manager.h"

namespace engine {
class Text;
}

namespace scenes {

// The 33 recoloured texts by position in GameUIManager::m_textList (the colour table's order).
enum class Recoloured : int {
  AchieveText = 0, Continue, GamingCurScore, GamingHit, GamingHitScore, GamingScore, GradeText, HomeGetMoney,
  HomeMoney, Loading, OverCurScore, OverGetMoney, OverMoney, OverScore, OverShare, PauseContinue, PauseHead,
  PauseText, PauseTry, PopContinue, PopNew, Tips, Watch, HomeLevelBtn, OverLevelBtn, PauseScore, PauseText2,
  PauseText3, OverWatchMoney, WatchAdFree, WatchAdFree2, WatchAdTip, WatchAdTip2
};

struct PanelTexts {
  std::array<engine::Text*, GameUIManager::kRecolouredTexts> texts{};
  void Set(Recoloured slot, engine::Text* text) { texts[static_cast<std::size_t>(slot)] = text; }
};

// Builds every panel under canvas (above the board) into ui; the flow controller's references
// to them go into flow.
void BuildShooterPanels(engine::GameObject* canvas, GameUIManager& ui, PanelTexts& texts, GameManager::SceneRefs& flow);

}  // namespace scenes
