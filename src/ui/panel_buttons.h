// The small button groups of the shooter's panels.
//
// SettingBtns: the settings fold-out of the home and game-over panels.
//   Setting()        ignored while a fold runs; otherwise toggles: the sound button that matches
//                    the player data's m_Audio (m_Audio / m_NOAudio) scales in and slides
//                    DistanceY to the right of the gear while the gear turns to 45 degrees, or
//                    scales out and slides back while the gear turns back
//   Refresh(init)    init false and open: the matching sound button shows; otherwise closed and
//                    both hidden
//   OpenSetting()    folded out
// SoundBtns: a sound and a music switch. Sound() toggles soundOpen, shows its sprite and writes
//   m_Audio; Music() toggles musicOpen and its sprite only.
// FunctionBtns: Refresh(): the sound, vibration and ad-free buttons by the player data; while
//   ads are disabled the two sound buttons sit at (-130, 0), else at (0, 0).
#pragma once

#include <memory>

#include "engine/core/object.h"

namespace engine {
class Image;
class Sprite;
}  // namespace engine

class SettingBtns : public engine::Behaviour<SettingBtns> {
 public:
  static constexpr float DistanceY = 95.0f;   // how far a folded-out button sits from the gear
  static constexpr float kScaleSeconds = 0.2f;
  static constexpr float kMoveSeconds = 0.4f;
  static constexpr float kFoldInDelay = 0.1f;
  static constexpr float kGearAngle = 45.0f;

  engine::GameObject* m_Audio = nullptr;     // sound-on button
  engine::GameObject* m_NOAudio = nullptr;   // sound-off button
  engine::GameObject* m_Restore = nullptr;
  engine::GameObject* m_Setting = nullptr;   // the gear
  bool m_OpenSetting = false;
  bool m_Tweener = false;

  bool OpenSetting() const { return m_OpenSetting; }
  void Setting();
  void Refresh(bool init);
  // The button that folds out: sound on or off as the player chose.
  engine::GameObject* SoundButton() const;
};

class SoundBtns : public engine::Behaviour<SoundBtns> {
 public:
  std::shared_ptr<engine::Sprite> soundOn, soundOff, musicOn, musicOff;
  bool soundOpen = true;
  bool musicOpen = true;
  engine::Image* soundImage = nullptr;
  engine::Image* musicImage = nullptr;

  void Start() override;
  void Sound();
  void Music();
};

class FunctionBtns : public engine::Behaviour<FunctionBtns> {
 public:
  static constexpr float kAdFreeSoundX = -130.0f;  // sound buttons' x while ads are disabled

  engine::GameObject* m_NOAD = nullptr;
  engine::GameObject* m_NOShake = nullptr;
  engine::GameObject* m_Shake = nullptr;
  engine::GameObject* m_Audio = nullptr;
  engine::GameObject* m_NOAudio = nullptr;
  engine::GameObject* m_Restore = nullptr;

  void Refresh();
};
