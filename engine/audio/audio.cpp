#include "engine/audio/audio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_data.h"
#include "engine/core/runtime.h"
#include "engine/log/log.h"

namespace engine {
namespace {

Audio* g_current = nullptr;
constexpr int kChannels = 32;
constexpr int kMusicChannel = 0;  // reserved: one-shots never take it

int MixVolume(float v) { return static_cast<int>(std::lround(Mathf::Clamp01(v) * MIX_MAX_VOLUME)); }

// Opens the mixer on the named driver ("" = SDL's choice); false when it cannot.
bool OpenMixer(const char* driver) {
  const char* previous = SDL_GetHint(SDL_HINT_AUDIODRIVER);
  std::string saved = previous ? previous : "";
  if (driver) SDL_SetHint(SDL_HINT_AUDIODRIVER, driver);
  bool ok = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
  if (driver) SDL_SetHint(SDL_HINT_AUDIODRIVER, previous ? saved.c_str() : nullptr);
  if (!ok) return false;
  if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  return true;
}

}  // namespace

Audio::Audio(Runtime& runtime, AudioOptions options) : runtime_(runtime), silent_(options.silent) {
  Mix_Init(MIX_INIT_OGG | MIX_INIT_MP3);
  if (!silent_) {
    mixerOpen_ = OpenMixer(nullptr);
    if (!mixerOpen_) {
      Log::Warning(std::string("No audio device (") + SDL_GetError() + "); sound is off");
      silent_ = true;
    }
  }
  // Silent: the dummy driver still decodes clips, so lengths are known.
  if (!mixerOpen_) mixerOpen_ = OpenMixer("dummy");
  if (mixerOpen_) {
    Mix_AllocateChannels(kChannels);
    Mix_ReserveChannels(1);
  }
  channelSerial_.assign(kChannels, 0);
  g_current = this;
}

Audio::~Audio() {
  if (mixerOpen_) {
    Mix_HaltChannel(-1);
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }
  if (g_current == this) g_current = nullptr;
}

Audio* Audio::Current() { return g_current; }

double Audio::now() const { return runtime_.unscaledTime; }

Audio::Voice Audio::StartVoice(const std::shared_ptr<AudioClip>& clip, bool loop, float volume) {
  Voice v;
  if (!clip) return v;
  bool decoded = mixerOpen_ && clip->data()->Decode(clip->filePath());
  v.serial = ++lastSerial_;
  v.startTime = now();
  v.length = clip->data()->length;
  v.loop = loop;
  if (silent_ || !decoded) return v;
  v.channel = Mix_PlayChannel(-1, clip->data()->chunk, loop ? -1 : 0);
  if (v.channel < 0 || v.channel >= kChannels) {
    Log::Warning(std::string("Sound \"") + clip->name() + "\" not played: " + Mix_GetError());
    v.channel = -1;
    v.serial = 0;
    return v;
  }
  Mix_Volume(v.channel, MixVolume(volume));
  channelSerial_[static_cast<std::size_t>(v.channel)] = v.serial;
  return v;
}

void Audio::StopVoice(const Voice& v) {
  if (v.channel >= 0 && channelSerial_[static_cast<std::size_t>(v.channel)] == v.serial) {
    Mix_HaltChannel(v.channel);
    channelSerial_[static_cast<std::size_t>(v.channel)] = 0;
  }
}

bool Audio::VoicePlaying(const Voice& v) const {
  if (v.serial == 0) return false;
  if (v.channel < 0) return v.loop || v.length <= 0.0f || now() < v.startTime + v.length;
  return channelSerial_[static_cast<std::size_t>(v.channel)] == v.serial && Mix_Playing(v.channel) != 0;
}

void Audio::SetVoiceVolume(const Voice& v, float volume) {
  if (v.channel >= 0 && channelSerial_[static_cast<std::size_t>(v.channel)] == v.serial)
    Mix_Volume(v.channel, MixVolume(volume));
}

void Audio::PlayOneShot(const std::shared_ptr<AudioClip>& clip, float volume) {
  if (!clip || effectsMuted_ || paused_) return;
  StartVoice(clip, false, volume * effectsVolume_);
}

void Audio::PlayMusic(const std::shared_ptr<AudioClip>& clip, bool loop) {
  StopMusic();
  if (!clip) return;
  music_ = clip;
  bool decoded = mixerOpen_ && clip->data()->Decode(clip->filePath());
  musicVoice_ = Voice{-1, ++lastSerial_, now(), clip->data()->length, loop};
  if (silent_ || !decoded) return;
  if (Mix_PlayChannel(kMusicChannel, clip->data()->chunk, loop ? -1 : 0) != kMusicChannel) {
    Log::Warning(std::string("Music \"") + clip->name() + "\" not played: " + Mix_GetError());
    musicVoice_ = Voice{};
    return;
  }
  musicVoice_.channel = kMusicChannel;
  channelSerial_[kMusicChannel] = musicVoice_.serial;
  ApplyMusicVolume();
  if (paused_) Mix_Pause(kMusicChannel);
}

void Audio::StopMusic() {
  StopVoice(musicVoice_);
  musicVoice_ = Voice{};
  music_.reset();
}

bool Audio::isMusicPlaying() const { return VoicePlaying(musicVoice_); }

void Audio::ApplyMusicVolume() { SetVoiceVolume(musicVoice_, musicMuted_ ? 0.0f : musicVolume_); }

void Audio::SetMusicVolume(float v) {
  musicVolume_ = Mathf::Clamp01(v);
  ApplyMusicVolume();
}

void Audio::SetEffectsVolume(float v) { effectsVolume_ = Mathf::Clamp01(v); }

void Audio::SetMusicMuted(bool muted) {
  musicMuted_ = muted;
  ApplyMusicVolume();
}

void Audio::SetEffectsMuted(bool muted) {
  effectsMuted_ = muted;
  if (muted && mixerOpen_ && !silent_)
    for (int c = 0; c < kChannels; ++c)
      if (c != kMusicChannel) Mix_Volume(c, 0);
}

void Audio::SetPaused(bool paused) {
  if (paused == paused_) return;
  paused_ = paused;
  if (!mixerOpen_ || silent_) return;
  if (paused) {
    Mix_Pause(-1);
  } else {
    Mix_Resume(-1);
  }
}

}  // namespace engine
