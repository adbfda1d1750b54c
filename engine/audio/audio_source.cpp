/*
 * Plays one clip per source through the current Audio, keeping the returned Voice to stop, query
 * and adjust it. Update pushes the effective volume to that voice every time it runs, which is how
 * changes to mute or volume reach a sound in progress. When no Audio exists, playing_ and
 * startTime_ simulate playback on the runtime clock.
 */
#include "engine/audio/audio_source.h"

#include "engine/core/runtime.h"

namespace engine {
namespace {

double Clock() {
  Runtime* rt = Runtime::Current();
  return rt ? rt->unscaledTime : 0.0;
}

}  // namespace

// voice_ is left at its default: with a shared handle, stopping the copy would stop the original's
// sound.
AudioSource::AudioSource(const AudioSource& other)
    : Behaviour<AudioSource>(other),
      clip(other.clip),
      loop(other.loop),
      mute(other.mute),
      volume(other.volume),
      playOnAwake(other.playOnAwake) {}

float AudioSource::EffectiveVolume() const {
  Audio* audio = Audio::Current();
  if (mute || (audio && audio->effectsMuted())) return 0.0f;
  return Mathf::Clamp01(volume) * (audio ? audio->effectsVolume() : 1.0f);
}

void AudioSource::Play() {
  // A source has one voice, so playing again restarts it, and a null clip just stops it.
  Stop();
  if (!clip) return;
  if (Audio* audio = Audio::Current()) {
    voice_ = audio->StartVoice(clip, loop, EffectiveVolume());
  } else {
    playing_ = true;
    startTime_ = Clock();
  }
}

void AudioSource::Stop() {
  if (Audio* audio = Audio::Current()) audio->StopVoice(voice_);
  voice_ = Audio::Voice{};
  playing_ = false;
}

bool AudioSource::isPlaying() const {
  if (Audio* audio = Audio::Current()) return audio->VoicePlaying(voice_);
  if (!playing_ || !clip) return false;
  float length = clip->length();
  return loop || length <= 0.0f || Clock() < startTime_ + length;
}

void AudioSource::PlayOneShot(const std::shared_ptr<AudioClip>& oneShot, float volumeScale) {
  if (mute || !oneShot) return;
  // Effects volume is left out because Audio::PlayOneShot multiplies it in. With volume 0.5, scale
  // 0.8 and effects volume 0.5, the result is 0.2.
  if (Audio* audio = Audio::Current()) audio->PlayOneShot(oneShot, Mathf::Clamp01(volume) * volumeScale);
}

void AudioSource::OnEnable() {
  if (playOnAwake && clip) Play();
}

void AudioSource::Update() {
  if (Audio* audio = Audio::Current()) audio->SetVoiceVolume(voice_, EffectiveVolume());
}

void AudioSource::OnDisable() { Stop(); }

void AudioSource::OnDestroy() { Stop(); }

}  // namespace engine
