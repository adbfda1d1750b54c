// AudioManager: the merge and hit sounds of the shooter (one-shot, only while sound is on).
//
//   PlayCombineAudio()          first clip of m_Combine
//   PlayCombineAudio(count)     clip at count, the last clip when count is beyond the end
//   PlayHitAudio()              m_Hit
//   PlayMoneyAudio()            plays nothing
//   m_Music                     the music source (scene): it loops while sound is on and is
//                               muted, every frame, exactly while the player data's m_Audio is off
// Nothing plays when the list or the clip is missing, or player data m_Audio is off.
#pragma once

#include <memory>
#include <vector>

#include "core/mono_singleton.h"

namespace engine {
class AudioClip;
class AudioSource;
}

class GameDataManager;

class AudioManager : public Toolkit::MonoSingleton<AudioManager> {
 public:
  std::vector<std::shared_ptr<engine::AudioClip>> m_Combine;  // merge clips by chain step (scene)
  std::shared_ptr<engine::AudioClip> m_Hit;                   // landing clip (scene)
  engine::AudioSource* m_Music = nullptr;                     // background music (scene)

  void Update() override;

  void PlayCombineAudio();
  void PlayCombineAudio(int count);
  void PlayHitAudio();
  void PlayMoneyAudio();

  // Clips played since creation (also while silent), for the scene and its tests.
  int playedCount() const { return playedCount_; }
  const std::shared_ptr<engine::AudioClip>& lastPlayed() const { return lastPlayed_; }

 private:
  void PlayOne(const std::shared_ptr<engine::AudioClip>& clip);
  int playedCount_ = 0;
  std::shared_ptr<engine::AudioClip> lastPlayed_;
  engine::Ref<GameDataManager> data_;  // the player data, found at the first sound
};
