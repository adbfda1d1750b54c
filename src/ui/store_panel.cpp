/*
 * Shows the skins as a grid and lets the player buy or choose one. Init builds one entry per
 * configured skin and keeps it in m_SkinList under its type; Refresh later walks that map to bring
 * buttons, badges and coins up to date. Clicks run from an entry to GameManager, so owning, paying
 * and choosing are not decided here. Open and Close write the slide's end points into the first
 * m_ShowList item and then hand over to GameShow, so those values must be set before the base
 * call.
 */
#include "ui/store_panel.h"

#include <utility>

#include "core/tool.h"
#include "engine/log/log.h"
#include "engine/tween/tween.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "flow/game_manager.h"
#include "i18n/localization.h"
#include "player/game_data_manager.h"
#include "reward/red_envelope_manager.h"
#include "skins/config_manager_by_new_game.h"

namespace {

constexpr engine::Vec3 kHiddenBelow{0.0f, -1000.0f, 0.0f};  // where the store opens from
constexpr float kClosedBelow = -568.0f;                      // ... and how far it slides out
constexpr float kHitSeconds = 0.4f;                          // the hint pops in and out in this
constexpr float kHitHold = 1.0f;                             // ... and stays this long
constexpr int kStoreColumns = 3;                             // entries per row
// Entry pitch and the first row's centre: seven skins in three rows below the title.
constexpr float kEntryWidth = 190.0f, kEntryHeight = 300.0f, kFirstRowY = 270.0f;
constexpr const char* kSkinNamePrefix = "SKIN_";             // label of a skin's name

}  // namespace

// ---------------------------------------------------------------------------------------------
// Skin

void Skin::Init(const std::shared_ptr<engine::Sprite>& image, const std::shared_ptr<engine::Sprite>& useBtnIcon,
                SkinType type, int skinPrice, const std::string& hexcolor, bool unlock) {
  // Each lookup runs when its reference is still null, so a reference that is already set wins
  // over the child path. A child that is not found leaves null, and the steps below skip it.
  engine::GameObject* root = gameObject();
  if (!m_Image)
    if (engine::GameObject* obj = root->Find("Image")) m_Image = obj->GetComponent<engine::Image>();
  if (!m_Use) m_Use = root->Find("USE");
  if (!m_UseBtn && m_Use) m_UseBtn = m_Use->GetComponent<engine::Image>();
  if (!m_UseText)
    if (engine::GameObject* obj = root->Find("USE/Text")) m_UseText = obj->GetComponent<engine::Text>();
  if (!m_Unlock) m_Unlock = root->Find("Unlock");
  if (!m_Price)
    if (engine::GameObject* obj = root->Find("Unlock/Text")) m_Price = obj->GetComponent<engine::Text>();
  if (!m_Red) m_Red = root->Find("Unlock/Red");
  if (!m_Name)
    if (engine::GameObject* obj = root->Find("Name")) m_Name = obj->GetComponent<engine::Text>();

  if (m_Image && image) m_Image->SetSprite(image);
  m_SkinPrice = skinPrice;
  m_Type = type;
  // One icon serves both the use and the buy button. A null icon leaves the sprites they already
  // have.
  if (useBtnIcon) {
    if (m_UseBtn) m_UseBtn->SetSprite(useBtnIcon);
    if (m_Unlock)
      if (auto* buy = m_Unlock->GetComponent<engine::Image>()) buy->SetSprite(useBtnIcon);
  }
  if (m_Price) m_Price->SetText(std::to_string(skinPrice));
  if (m_Name) {
    const std::string typeName(SkinTypeName(type));
    const std::string key = kSkinNamePrefix + typeName;
    // GetLable hands back the key itself when the sheet has no such label, so an answer equal to
    // the key means the plain type name is shown.
    const std::string name = Localization::Instance()->GetLable(key);
    m_Name->SetText(name == key ? typeName : name);
  }
  // SkinState reads m_Type for the badge and the in-use text, so the type has to be stored before
  // this call.
  SkinState(unlock);
  if (m_UseText) m_UseText->SetColor(tool::HexcolorTofloat(hexcolor));

  // The buttons call the flow with this entry's skin.
  engine::Ref<Skin> self(this);
  // The listeners hold a Ref, not a raw pointer, so a click that comes after the entry is gone
  // does nothing. Each Init call adds listeners again, so call it once per entry or one click acts
  // twice.
  if (m_Use)
    if (auto* button = m_Use->GetComponent<engine::Button>())
      button->onClick.AddListener([self] {
        if (Skin* skin = self.get()) skin->UseSkin();
      });
  if (m_Unlock)
    if (auto* button = m_Unlock->GetComponent<engine::Button>())
      button->onClick.AddListener([self] {
        if (Skin* skin = self.get()) skin->UnlockSkin();
      });
}

// Shows exactly one of the two buttons. Choosing another skin changes the text of two entries, the
// old and the new one, so StorePanel::Refresh runs this for the whole list.
void Skin::SkinState(bool unlock) {
  SetActive(m_Use, unlock);
  SetActive(m_Unlock, !unlock);
  SetActive(m_Red, !unlock && GameDataManager::Instance()->SkinMeetBuyCondition(m_Type));
  // The skin in use says so on its button.
  if (m_UseText)
    m_UseText->SetText(Localization::Instance()->GetLable(
        unlock && GameDataManager::Instance()->UseSkinType() == m_Type ? "INUSE" : "USE"));
}

void Skin::UseSkin() { GameManager::Instance()->UseSkin(m_Type); }

void Skin::UnlockSkin() { GameManager::Instance()->UnlockSkin(m_Type, m_SkinPrice); }

// Points the clone's references at its own children. A new pointer field must be added here too:
// Init looks up null fields alone, so a stale one would keep driving the template's child.
void Skin::RemapReferences(const engine::CloneMap& map) {
  m_Image = map.Map(m_Image);
  m_UseBtn = map.Map(m_UseBtn);
  m_Use = map(m_Use);
  m_Unlock = map(m_Unlock);
  m_Price = map.Map(m_Price);
  m_Red = map(m_Red);
  m_UseText = map.Map(m_UseText);
  m_Name = map.Map(m_Name);
}

// ---------------------------------------------------------------------------------------------
// StorePanel

void StorePanel::Init() {
  GameShow::Init();
  m_inEase = engine::Ease::OutBack;
  m_outEase = engine::Ease::InBack;
  SetActive(m_Hit, false);

  GameManager* flow = GameManager::Instance();
  ConfigeManagerByNewGame* skins = ConfigeManagerByNewGame::Instance();
  // The easing and the hidden hint are set before this check, so a panel without entries can still
  // open and close.
  if (!flow || !flow->SkinTemplate || !m_SkinRoot || !skins) {
    engine::Log::Warning("StorePanel.Init: no entry template or list; the store stays empty");
    return;
  }
  int index = 0;
  for (const SkinInfo& info : skins->Config()) {
    // Checked before the entry is made, so a repeated skin takes no place in the grid and leaves
    // no gap.
    if (m_SkinList.count(info.m_Type)) {
      engine::Log::Warning("StorePanel.Init: " + std::string(SkinTypeName(info.m_Type)) + " listed twice; shown once");
      continue;
    }
    engine::GameObject* entry = engine::Instantiate(*flow->SkinTemplate, m_SkinRoot);
    if (!entry) continue;
    entry->transform.localScale = engine::Vec3::one();
    // Columns are centred on x = 0. Index 0 gives x = (0 - 1) * 190 = -190, y = 270; index 4 is
    // column 1, row 1, so x = 0, y = 270 - 300 = -30.
    const int column = index % kStoreColumns, row = index / kStoreColumns;
    entry->transform.localPosition = {(static_cast<float>(column) - (kStoreColumns - 1) / 2.0f) * kEntryWidth,
                                      kFirstRowY - kEntryHeight * static_cast<float>(row), 0.0f};
    ++index;
    Skin* skin = entry->GetComponent<Skin>();
    if (!skin) continue;
    m_SkinList.emplace(info.m_Type, skin);
    skin->Init(info.m_StoreTexture, info.m_StoreUseIcon, info.m_Type, info.m_Price, info.m_hexcolor,
               GameDataManager::Instance()->SkinState(info.m_Type));
  }
}

void StorePanel::Open(CallBack callBack, float dealy) {
  if (m_SkinRoot) m_SkinRoot->transform.localPosition.y = 0.0f;
  if (tovar::RedEnvelopeManager* red = tovar::RedEnvelopeManager::Instance) red->Hide();
  if (!m_ShowList.empty()) {
    // In Open and in Close the start value is the resting place and the end value the place off
    // screen, whichever way the panel moves.
    m_ShowList.front().m_StartValue = engine::Vec3::zero();
    m_ShowList.front().m_EndValue = kHiddenBelow;
  }
  GameShow::Open(std::move(callBack), dealy);
}

void StorePanel::Close(CallBack callBack, float dealy) {
  if (!m_ShowList.empty()) {
    // A scrolled list reaches higher, so the panel must travel that much further to clear the
    // screen: scrolled by 300, it ends at -568 - 300 = -868.
    const float scrolled = m_SkinRoot ? m_SkinRoot->transform.localPosition.y : 0.0f;
    m_ShowList.front().m_StartValue = engine::Vec3::zero();
    m_ShowList.front().m_EndValue = {0.0f, kClosedBelow - scrolled, 0.0f};
  }
  GameShow::Close(std::move(callBack), dealy);
  // Runs as soon as the base call returns; it does not wait for callBack.
  if (tovar::RedEnvelopeManager* red = tovar::RedEnvelopeManager::Instance) red->Show();
}

void StorePanel::Refresh() {
  const GameDataManager* data = GameDataManager::Instance();
  for (auto& [type, skin] : m_SkinList)
    if (skin) skin->SkinState(data->SkinState(type));
  if (m_Money) m_Money->SetText(std::to_string(data->Money()));
}

void StorePanel::ShowHit() {
  // m_Tweener stays set for the whole run, 0.4 s in, 1 s held and 0.4 s out, so a call within
  // those 1.8 s is dropped and does not restart the hint.
  if (m_Tweener || !m_Hit || !m_HitText) return;
  m_Tweener = true;
  m_Hit->SetActive(true);
  engine::GameObject* text = m_HitText;
  // Ends a tween still running on the text, which would otherwise fight the new one over the
  // scale.
  engine::DOTween::Kill(text);
  text->transform.localScale = engine::Vec3::zero();
  engine::Ref<StorePanel> self(this);
  engine::DOScale(text, 1.0f, kHitSeconds).OnComplete([self, text] {
    // Started from the first tween's completion, so growing and shrinking do not overlap. The flag
    // is cleared after the hint is hidden, which lets the next ShowHit start from a clean state.
    engine::DOScale(text, 0.0f, kHitSeconds).SetDelay(kHitHold).OnComplete([self] {
      if (StorePanel* store = self.get()) {
        if (store->m_Hit) store->m_Hit->SetActive(false);
        store->m_Tweener = false;
      }
    });
  });
}

void StorePanel::RemapReferences(const engine::CloneMap& map) {
  m_SkinRoot = map(m_SkinRoot);
  m_Hit = map(m_Hit);
  m_HitText = map(m_HitText);
  m_Money = map.Map(m_Money);
}
