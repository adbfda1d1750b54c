/*
 * Shows the coming number as a square with a label under a column. Awake gathers the parts and the
 * plain sprite, Init stores column and number and draws from them, and UseSkin repeats Init with
 * the stored pair. Awake has to run first, because Init falls back on the plain sprite.
 */
#include "shooter/next.h"

#include <string>

#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "shooter/brick.h"
#include "skins/config_manager_by_new_game.h"

void Next::Awake() {
  if (!m_Image) m_Image = gameObject()->GetComponent<engine::Image>();
  // Taken once, before Init can put a skin picture on the image.
  if (m_Image && !plainSprite_) plainSprite_ = m_Image->sprite();
  if (!m_Text) m_Text = gameObject()->GetComponentInChildren<engine::Text>(true);
  transform().localPosition = {0.0f, kPreviewY, 0.0f};
  if (m_Image) m_Image->raycastTarget = false;
}

// Points a clone at its own image and label instead of the source object's.
void Next::RemapReferences(const engine::CloneMap& map) {
  m_Image = map.Map(m_Image);
  m_Text = map.Map(m_Text);
}

void Next::Init(int index, int value) {
  m_Index = index;
  m_Value = value;
  ConfigeManagerByNewGame* skins = ConfigeManagerByNewGame::Instance();
  if (m_Image) Brick::ShowPicture(*m_Image, plainSprite_, value, *skins);
  if (m_Text) {
    m_Text->SetText(std::to_string(value));
    m_Text->SetColor(skins->GetNumberColor(value));
  }
  // Column 2 is the middle at x 0, so column 0 lies at -210.
  transform().localPosition = {Brick::kSlotSize * static_cast<float>(index - 2), kPreviewY, 0.0f};
  gameObject()->SetActive(true);
}

// Init also activates the object, so a hidden preview shows again.
void Next::UseSkin(SkinType /*type*/) { Init(m_Index, m_Value); }
