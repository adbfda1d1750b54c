#include "ui/game_panels.h"

#include "engine/ui/text.h"
#include "flow/game_manager.h"

void AchievementPanel::Awake() {
  GameShow::Awake();
  if (!m_textTip) m_textTip = gameObject()->GetComponentInChildren<engine::Text>(true);
}

void AchievementPanel::RemapReferences(const engine::CloneMap& map) { m_textTip = map.Map(m_textTip); }

void AchievementPanel::SetText(const std::string& txt) {
  if (m_textTip) m_textTip->SetText(txt);
}

void AchievementPanel::Continue() { GameManager::Instance()->AchievementContinue(); }
