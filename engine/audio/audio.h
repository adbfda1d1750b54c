// engine/audio/audio: sound clips, one-shot effects and a music source (SDL2_mixer).
//
// Silent mode (headless, or no audio device): no device is opened and the mixer library is not
// loaded; every call works and nothing is heard; playing state follows the game clock (unscaled
// time) and the clip's length when it is known (WAV files; other formats once a mixer decoded
// them). With sound, SDL2_mixer is loaded when the device opens, with a buffer of about 12 ms.
//
//   engine::Audio audio(runtime, {.silent = runtime.options().headless});
//   engine::Audio::Current()
//   engine::AudioClip::Load("Sounds/merge")   assets/<path>.wav|.ogg|.mp3, cached; nullptr when absent
//   clip->name(), clip->length()              seconds, 0 when unknown
//   audio.PlayOneShot(clip, volume = 1)       effect over whatever plays
//   audio.PlayMusic(clip, loop = true), StopMusic(), isMusicPlaying(), musicClip()
//   audio.SetMusicVolume(v), SetEffectsVolume(v)     0..1
//   audio.SetMusicMuted(b), SetEffectsMuted(b), musicMuted(), effectsMuted()
//   audio.SetPaused(b), paused()             everything playing holds (music included) and new
//                                            effects are dropped until resumed (a full-screen ad)
//   audio.silent()
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Runtime;
namespace audio_detail {
struct MixerLibrary;
}

class AudioClip {
 public:
  static std::shared_ptr<AudioClip> Load(const std::string& path);
  static void ClearCache();

  AudioClip(std::string name, std::string filePath);
  ~AudioClip();
  AudioClip(const AudioClip&) = delete;
  AudioClip& operator=(const AudioClip&) = delete;

  const std::string& name() const { return name_; }
  const std::string& filePath() const { return filePath_; }
  float length() const;  // seconds; 0 when unknown

  struct Data;
  Data* data() const { return data_.get(); }  // decoded sound, for the mixer

 private:
  std::string name_;
  std::string filePath_;
  std::unique_ptr<Data> data_;
};

struct AudioOptions {
  bool silent = true;  // no device is opened; playing state is simulated
};

class Audio {
 public:
  Audio(Runtime& runtime, AudioOptions options = {});
  ~Audio();
  Audio(const Audio&) = delete;
  Audio& operator=(const Audio&) = delete;

  static Audio* Current();
  bool silent() const { return silent_; }

  void PlayOneShot(const std::shared_ptr<AudioClip>& clip, float volume = 1.0f);
  void PlayMusic(const std::shared_ptr<AudioClip>& clip, bool loop = true);
  void StopMusic();
  bool isMusicPlaying() const;
  const std::shared_ptr<AudioClip>& musicClip() const { return music_; }

  void SetMusicVolume(float v);
  void SetEffectsVolume(float v);
  float musicVolume() const { return musicVolume_; }
  float effectsVolume() const { return effectsVolume_; }
  void SetMusicMuted(bool muted);
  void SetEffectsMuted(bool muted);
  bool musicMuted() const { return musicMuted_; }
  bool effectsMuted() const { return effectsMuted_; }
  void SetPaused(bool paused);
  bool paused() const { return paused_; }

  // Channels for AudioSource: a play handle stays valid until the channel is reused.
  struct Voice {
    int channel = -1;
    std::uint64_t serial = 0;
    double startTime = 0.0;
    float length = 0.0f;
    bool loop = false;
  };
  Voice StartVoice(const std::shared_ptr<AudioClip>& clip, bool loop, float volume);
  void StopVoice(const Voice& v);
  bool VoicePlaying(const Voice& v) const;
  void SetVoiceVolume(const Voice& v, float volume);
  double now() const;  // the audio clock (unscaled game time), seconds

 private:
  void ApplyMusicVolume();
  bool Prepare(AudioClip& clip);  // decoded for the mixer; else only its length measured
  Runtime& runtime_;
  const audio_detail::MixerLibrary* mix_ = nullptr;  // set while the mixer is open
  bool silent_ = true;
  bool mixerOpen_ = false;
  std::shared_ptr<AudioClip> music_;
  Voice musicVoice_;
  float musicVolume_ = 1.0f;
  float effectsVolume_ = 1.0f;
  bool musicMuted_ = false;
  bool effectsMuted_ = false;
  bool paused_ = false;
  std::vector<std::uint64_t> channelSerial_;
  std::uint64_t lastSerial_ = 0;
};

}  // namespace engine
