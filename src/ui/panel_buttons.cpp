/*
 * Runs the sound, music, vibration and ad buttons of the panels. The settings group animates its
 * fold-out and keeps its state in two flags, one for open and one for a turn in progress; the
 * switches flip a flag and then show it; the last group derives everything from the player data on
 * each Refresh.
 */
#include "ui/panel_buttons.h"

#include "engine/tween/tween.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "player/game_data_manager.h"
#include "ui/game_show.h"

// ---------------------------------------------------------------------------------------------
// SettingBtns

engine::GameObject* SettingBtns::SoundButton() const {
  return GameDataManager::Instance()->Audio() ? m_Audio : m_NOAudio;
}

void SettingBtns::Setting() {
  // m_Tweener stays set until the gear's turn completes, and a press before that changes nothing.
  if (m_Tweener || !m_Setting) return;
  m_Tweener = true;
  m_OpenSetting = !m_OpenSetting;
  engine::GameObject* button = SoundButton();
  // The gear's local position is both the start of the slide out and the end of the slide back,
  // which fits only if button and gear share a parent space.
  const engine::Vec3 gear = m_Setting->transform.localPosition;
  // The tween may finish after this component is gone, so its callback holds a Ref and checks it
  // instead of capturing this.
  engine::Ref<SettingBtns> self(this);
  auto done = [self] {
    if (SettingBtns* buttons = self.get()) buttons->m_Tweener = false;
  };
  if (m_OpenSetting) {
    if (button) {
      // Position and zero scale are set before activation, so the button doesn't flash at its old
      // place or size.
      button->transform.localPosition = gear;
      button->transform.localScale = engine::Vec3::zero();
      button->SetActive(true);
      engine::DOScale(button, 1.0f, kScaleSeconds);
      // With the gear at x = -300 the button comes to rest at -205.
      engine::DOLocalMove(button, gear + engine::Vec3{DistanceY, 0.0f, 0.0f}, kMoveSeconds);
    }
    engine::DOLocalRotate(m_Setting, {0.0f, 0.0f, kGearAngle}, kScaleSeconds).OnComplete(done);
  } else {
    if (button) {
      engine::DOScale(button, 0.0f, kScaleSeconds).SetDelay(kFoldInDelay);
      engine::DOLocalMove(button, gear, kMoveSeconds);
    }
    engine::DOLocalRotate(m_Setting, engine::Vec3::zero(), kScaleSeconds).OnComplete(done);
  }
}

void SettingBtns::Refresh(bool init) {
  // An open group stays open here and only swaps its button, for instance after the sound setting
  // changed.
  if (!init && m_OpenSetting) {
    const bool audio = GameDataManager::Instance()->Audio();
    SetActive(m_NOAudio, !audio);
    SetActive(m_Audio, audio);
    // The button that replaces the other stands where the other stood.
    engine::GameObject* shown = audio ? m_Audio : m_NOAudio;
    engine::GameObject* hidden = audio ? m_NOAudio : m_Audio;
    if (shown && hidden) {
      shown->transform.localPosition = hidden->transform.localPosition;
      shown->transform.localScale = engine::Vec3::one();
    }
    return;
  }
  // The buttons' positions need no reset, because Setting puts the button back on the gear at the
  // next opening.
  m_OpenSetting = false;
  SetActive(m_Audio, false);
  SetActive(m_NOAudio, false);
  if (m_Setting) m_Setting->transform.localEulerAngles = engine::Vec3::zero();
}

// ---------------------------------------------------------------------------------------------
// SoundBtns

void SoundBtns::Start() {
  // The listeners hold a Ref, since the buttons may outlive this component; an image without a
  // Button simply gets no listener.
  engine::Ref<SoundBtns> self(this);
  if (soundImage)
    if (auto* button = soundImage->gameObject()->GetComponent<engine::Button>())
      button->onClick.AddListener([self] {
        if (SoundBtns* buttons = self.get()) buttons->Sound();
      });
  if (musicImage)
    if (auto* button = musicImage->gameObject()->GetComponent<engine::Button>())
      button->onClick.AddListener([self] {
        if (SoundBtns* buttons = self.get()) buttons->Music();
      });
}

void SoundBtns::Sound() {
  // Flipped first, so that the sprite and the stored setting both take the new value.
  soundOpen = !soundOpen;
  if (soundImage) soundImage->SetSprite(soundOpen ? soundOn : soundOff);
  GameDataManager* data = GameDataManager::Instance();
  data->AudioState(soundOpen);
  // Saved after AudioState, so the new setting is already in the data.
  data->SaveWallet();
}

void SoundBtns::Music() {
  musicOpen = !musicOpen;
  if (musicImage) musicImage->SetSprite(musicOpen ? musicOn : musicOff);
}

// ---------------------------------------------------------------------------------------------
// FunctionBtns

void FunctionBtns::Refresh() {
  const GameDataManager* data = GameDataManager::Instance();
  SetActive(m_NOAudio, !data->Audio());
  SetActive(m_Audio, data->Audio());
  SetActive(m_Shake, data->PhoneShake());
  SetActive(m_NOShake, !data->PhoneShake());
  SetActive(m_NOAD, data->AD());
  SetActive(m_Restore, false);
  // The sound buttons move aside exactly when AD() is false, which is also when m_NOAD is hidden.
  const engine::Vec3 soundPos = data->AD() ? engine::Vec3::zero() : engine::Vec3{kAdFreeSoundX, 0.0f, 0.0f};
  for (engine::GameObject* button : {m_Audio, m_NOAudio})
    if (button) button->transform.localPosition = soundPos;
}
