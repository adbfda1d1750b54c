/*
 * Loads the shooter's sounds into the audio manager, warning about each missing clip and carrying
 * on.
 */
#include "feedback/audio_clips.h"

#include <memory>
#include <string>

#include "engine/audio/audio.h"
#include "engine/log/log.h"
#include "feedback/audio_manager.h"

namespace {

std::shared_ptr<engine::AudioClip> LoadClip(const std::string& path) {
  std::shared_ptr<engine::AudioClip> clip = engine::AudioClip::Load(path);
  if (!clip) engine::Log::Warning("AudioManager: sound clip \"" + path + "\" is missing");
  return clip;
}

}  // namespace

void LoadShooterSounds(AudioManager& manager) {
  manager.m_Hit = LoadClip(kHitClipPath);
  // Clearing first keeps a repeated call from appending the clips twice.
  manager.m_Combine.clear();
  for (int step = 0; step < kCombineClipCount; ++step) {
    // Missing clips are skipped, so later ones move down: without step 2, step 3 sits at index 2.
    if (auto clip = LoadClip(kCombineClipPrefix + std::to_string(step))) manager.m_Combine.push_back(std::move(clip));
  }
}
