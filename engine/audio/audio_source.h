// engine/audio/audio_source: a sound source on an object.
//
//   clip (AudioClip), loop, mute (keeps playing silently), volume 0..1, playOnAwake (false)
//   Play(), Stop(), isPlaying(), PlayOneShot(clip, volumeScale)
// Effect mute and volume of engine::Audio apply on top. Stops when disabled or destroyed.
#pragma once

#include <memory>

#include "engine/audio/audio.h"
#include "engine/core/object.h"

namespace engine {

class AudioSource : public Behaviour<AudioSource> {
 public:
  AudioSource() = default;
  AudioSource(const AudioSource& other);  // settings only; a copy starts stopped

  std::shared_ptr<AudioClip> clip;
  bool loop = false;
  bool mute = false;
  float volume = 1.0f;
  bool playOnAwake = false;

  void Play();
  void Stop();
  bool isPlaying() const;
  void PlayOneShot(const std::shared_ptr<AudioClip>& oneShot, float volumeScale = 1.0f);

  void OnEnable() override;
  void Update() override;  // applies mute and volume to the playing sound
  void OnDisable() override;
  void OnDestroy() override;

 private:
  float EffectiveVolume() const;
  Audio::Voice voice_;
  bool playing_ = false;    // without an Audio facility: state only
  double startTime_ = 0.0;
};

}  // namespace engine
