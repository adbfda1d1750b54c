/*
 * Shows one reusable card for three moments of a level. The Show methods pass their texts through
 * Fill, which also stores the kind; Primary later reads that kind to choose the GameManager call,
 * so the button acts for whichever card was filled last.
 */
#include "ui/level_panel.h"

#include "engine/ui/text.h"
#include "flow/game_manager.h"
#include "i18n/localization.h"

namespace {

std::string Lable(const char* key) { return Localization::Instance()->GetLable(key); }

}  // namespace

void LevelPanel::Fill(Kind kind, const std::string& title, const std::string& body, const std::string& reward,
                      const std::string& primaryKey) {
  m_Kind = kind;
  if (m_Title) m_Title->SetText(title);
  if (m_Mission) m_Mission->SetText(body);
  if (m_Reward) m_Reward->SetText(reward);
  if (m_PrimaryText) m_PrimaryText->SetText(Lable(primaryKey.c_str()));
  // Set for every kind, since the same card is reused and a trophy from an earlier completion must
  // go.
  if (m_Trophy) m_Trophy->SetActive(kind == Kind::Completed);
  // Opening comes last, so the card appears with its new texts already in place.
  Open(nullptr, 0.0f);
}

void LevelPanel::ShowMission(int level, const std::string& mission, int reward) {
  // The level number goes into the lable as text; a reward of 15 reads "+15".
  Fill(Kind::Mission, Localization::Instance()->GetLable("LEVEL", std::to_string(level), 0), mission,
       "+" + std::to_string(reward), "PLAY");
}

void LevelPanel::ShowCompleted(int level, int reward) {
  Fill(Kind::Completed, Lable("LEVELCOMPLETE"), Localization::Instance()->GetLable("LEVEL", std::to_string(level), 0),
       "+" + std::to_string(reward), "NEXTLEVEL");
}

void LevelPanel::ShowFailed(int level, const std::string& reason) {
  Fill(Kind::Failed, Lable("LEVELFAILED"), reason, "", "TRYAGAIN");
  (void)level;
}

void LevelPanel::Primary() {
  GameManager* flow = GameManager::Instance();
  switch (m_Kind) {
    case Kind::Mission:
      flow->BeginLevel();
      break;
    case Kind::Completed:
      flow->NextLevel();
      break;
    case Kind::Failed:
      flow->RetryLevel();
      break;
  }
}

void LevelPanel::Secondary() { GameManager::Instance()->LevelHome(); }
