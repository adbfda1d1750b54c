#include "feedback/audio_manager.h"

#include "engine/audio/audio.h"
#include "engine/audio/audio_source.h"
#include "player/game_data_manager.h"

void AudioManager::PlayCombineAudio() {
  if (m_Combine.empty()) return;
  PlayOne(m_Combine.front());
}

void AudioManager::PlayCombineAudio(int count) {
  if (m_Combine.empty()) return;
  if (count < 0) count = 0;
  const auto last = m_Combine.size() - 1;
  const auto index = static_cast<std::size_t>(count) < last ? static_cast<std::size_t>(count) : last;
  PlayOne(m_Combine[index]);
}

void AudioManager::PlayHitAudio() { PlayOne(m_Hit); }

void AudioManager::PlayMoneyAudio() {}

void AudioManager::Update() {
  if (!m_Music) return;
  const bool mute = !GameDataManager::Instance()->m_Audio;
  if (m_Music->mute != mute) m_Music->mute = mute;
  if (!m_Music->isPlaying() && m_Music->clip) m_Music->Play();
}

void AudioManager::PlayOne(const std::shared_ptr<engine::AudioClip>& clip) {
  if (!clip) return;
  // The player data is looked up once (a merge pass plays a sound per centre).
  GameDataManager* data = data_.get();
  if (!data) {
    data = GameDataManager::Instance();
    data_ = data;
  }
  if (!data || !data->m_Audio) return;
  ++playedCount_;
  // Repeating the last clip leaves the handle alone (no reference count traffic).
  if (lastPlayed_ != clip) lastPlayed_ = clip;
  if (engine::Audio* audio = engine::Audio::Current()) audio->PlayOneShot(clip);
}
