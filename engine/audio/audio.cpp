/*
 * Plays clips on SDL_mixer channels, or keeps only the bookkeeping when no device is open. A start
 * first runs Prepare, which decodes the clip or at least measures it, then issues a Voice: a
 * channel number plus a serial from a counter that only grows. channelSerial_ holds the serial
 * last started on each channel, so stop, volume and playing queries act only while the handle
 * still owns its channel. Voices without a channel are timed by the runtime's unscaled clock.
 * Music uses the same handles on its own fixed channel.
 */
#include "engine/audio/audio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "engine/audio/audio_data.h"
#include "engine/audio/mixer_library.h"
#include "engine/core/runtime.h"
#include "engine/log/log.h"

namespace engine {
namespace {

Audio* g_current = nullptr;
constexpr int kChannels = 32;
constexpr int kMusicChannel = 0;  // reserved: one-shots never take it

// Frames per mixer buffer: about 12 ms at 44.1 kHz, so the device opens and closes within a
// buffer or two and effects start with little delay.
constexpr int kMixerBufferFrames = 512;
constexpr int kMixerRate = 44100;

// Maps 0..1 to the mixer's 0..128 with rounding: 0.3 gives 38.4, so 38; values outside the range
// are clamped first.
int MixVolume(float v) { return static_cast<int>(std::lround(Mathf::Clamp01(v) * MIX_MAX_VOLUME)); }

bool Exists(const std::filesystem::path& path) {
  std::error_code ec;
  return std::filesystem::exists(path, ec);
}

// Whether anything could play sound: a driver named in SDL_AUDIODRIVER, a sound card, or a
// PulseAudio or PipeWire server of this user. Without any, asking SDL costs a search of every
// ALSA card (and a join of its device-watch thread) for nothing.
bool SoundOutputMayExist() {
  if (const char* driver = std::getenv("SDL_AUDIODRIVER"); driver && *driver) return true;
  if (std::getenv("PULSE_SERVER")) return true;
  std::error_code ec;
  // The error code turns a missing /dev/snd into an empty loop instead of an exception. Nodes such
  // as pcmC0D0p count; control nodes such as controlC0 do not.
  for (const auto& entry : std::filesystem::directory_iterator("/dev/snd", ec))
    if (entry.path().filename().string().rfind("pcmC", 0) == 0) return true;
  if (Exists("/dev/dsp")) return true;
  const char* runtimeDir = std::getenv("XDG_RUNTIME_DIR");
  // Falls back to the usual per-user directory, for example /run/user/1000 for user id 1000.
  const std::filesystem::path run = runtimeDir && *runtimeDir ? std::filesystem::path(runtimeDir)
                                                               : std::filesystem::path("/run/user/" + std::to_string(::getuid()));
  return Exists(run / "pulse" / "native") || Exists(run / "pipewire-0");
}

// Loads the mixer and opens the sound device; false (with the reason logged) when there is none.
bool OpenMixer(const audio_detail::MixerLibrary*& mixOut) {
  // Tested before MixerLibrary::Get(), so a machine without sound does not load the mixer library
  // either.
  if (!SoundOutputMayExist()) {
    Log::Warning("No audio device (no sound card or sound server found); sound is off");
    return false;
  }
  const audio_detail::MixerLibrary* mix = audio_detail::MixerLibrary::Get();
  if (!mix) return false;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    Log::Warning(std::string("No audio device (") + SDL_GetError() + "); sound is off");
    return false;
  }
  mix->Init(MIX_INIT_OGG | MIX_INIT_MP3);
  if (mix->OpenAudio(kMixerRate, MIX_DEFAULT_FORMAT, 2, kMixerBufferFrames) != 0) {
    Log::Warning(std::string("No audio device (") + SDL_GetError() + "); sound is off");
    // Balances the SDL_InitSubSystem above; the destructor does this only when the mixer opened.
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  mix->AllocateChannels(kChannels);
  // Keeps channel 0 out of the search that PlayChannel(-1) makes, which leaves channels 1 to 31
  // for effects and sources.
  mix->ReserveChannels(1);
  mixOut = mix;
  return true;
}

}  // namespace

Audio::Audio(Runtime& runtime, AudioOptions options) : runtime_(runtime), silent_(options.silent) {
  // Silent: no device is opened (clip lengths come from the files).
  if (!silent_) {
    mixerOpen_ = OpenMixer(mix_);
    // A failed open turns this object silent, so later calls take the clock-timed path and mix_
    // stays null.
    silent_ = !mixerOpen_;
  }
  channelSerial_.assign(kChannels, 0);
  g_current = this;
}

Audio::~Audio() {
  if (mixerOpen_) {
    // Channel -1 means all channels: playback ends before the device closes.
    mix_->HaltChannel(-1);
    mix_->CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }
  // A newer Audio may have replaced this one as current; it must stay registered.
  if (g_current == this) g_current = nullptr;
}

Audio* Audio::Current() { return g_current; }

double Audio::now() const { return runtime_.unscaledTime; }

// Three outcomes: a null clip gives serial 0 (never playing); silent mode or an undecoded clip
// gives a serial without a channel, timed by the clock; otherwise the voice owns a mixer channel.
Audio::Voice Audio::StartVoice(const std::shared_ptr<AudioClip>& clip, bool loop, float volume) {
  Voice v;
  if (!clip) return v;
  // Must come before the length is read below, because Prepare is what fills it in.
  const bool decoded = Prepare(*clip);
  v.serial = ++lastSerial_;
  v.startTime = now();
  v.length = clip->data()->length;
  v.loop = loop;
  if (silent_ || !decoded) return v;
  // The loop argument counts repeats: -1 repeats forever, 0 plays once.
  v.channel = mix_->PlayChannel(-1, clip->data()->chunk, loop ? -1 : 0);
  if (v.channel < 0 || v.channel >= kChannels) {
    Log::Warning(std::string("Sound \"") + clip->name() + "\" not played: " + Mix_GetError());
    v.channel = -1;
    // Clearing the serial makes the handle read as stopped. With the serial kept and no channel,
    // VoicePlaying would time it as a silent voice.
    v.serial = 0;
    return v;
  }
  mix_->Volume(v.channel, MixVolume(volume));
  // Recording the new serial invalidates any older handle to this channel.
  channelSerial_[static_cast<std::size_t>(v.channel)] = v.serial;
  return v;
}

// Returns true only when a chunk is ready to play. On false the clip's length may still be known
// from Measure, or stay 0.
bool Audio::Prepare(AudioClip& clip) {
  if (mixerOpen_ && clip.data()->Decode(clip.filePath())) return true;
  clip.data()->Measure(clip.filePath());
  return false;
}

void Audio::StopVoice(const Voice& v) {
  // Without the serial test, a stale handle would halt whatever sound took the channel after it.
  if (v.channel >= 0 && channelSerial_[static_cast<std::size_t>(v.channel)] == v.serial) {
    mix_->HaltChannel(v.channel);
    channelSerial_[static_cast<std::size_t>(v.channel)] = 0;
  }
}

bool Audio::VoicePlaying(const Voice& v) const {
  if (v.serial == 0) return false;
  // Without a channel, a loop or a clip of unknown length counts as playing until stopped. A 2 s
  // clip started at 10.0 plays until the clock reaches 12.0.
  if (v.channel < 0) return v.loop || v.length <= 0.0f || now() < v.startTime + v.length;
  // The serial is not cleared when a sound ends by itself, so the mixer is asked too. A paused
  // channel still counts as playing there.
  return channelSerial_[static_cast<std::size_t>(v.channel)] == v.serial && mix_->Playing(v.channel) != 0;
}

void Audio::SetVoiceVolume(const Voice& v, float volume) {
  if (v.channel >= 0 && channelSerial_[static_cast<std::size_t>(v.channel)] == v.serial)
    mix_->Volume(v.channel, MixVolume(volume));
}

void Audio::PlayOneShot(const std::shared_ptr<AudioClip>& clip, float volume) {
  if (!clip || effectsMuted_ || paused_) return;
  StartVoice(clip, false, volume * effectsVolume_);
}

void Audio::PlayMusic(const std::shared_ptr<AudioClip>& clip, bool loop) {
  StopMusic();
  if (!clip) return;
  music_ = clip;
  const bool decoded = Prepare(*clip);
  // Set up as a clock-timed voice first; the channel is filled in only after the mixer has
  // accepted the clip.
  musicVoice_ = Voice{-1, ++lastSerial_, now(), clip->data()->length, loop};
  if (silent_ || !decoded) return;
  if (mix_->PlayChannel(kMusicChannel, clip->data()->chunk, loop ? -1 : 0) != kMusicChannel) {
    Log::Warning(std::string("Music \"") + clip->name() + "\" not played: " + Mix_GetError());
    musicVoice_ = Voice{};
    return;
  }
  musicVoice_.channel = kMusicChannel;
  channelSerial_[kMusicChannel] = musicVoice_.serial;
  ApplyMusicVolume();
  // A newly started channel runs even while others are paused, so it is held here until
  // SetPaused(false) resumes all channels.
  if (paused_) mix_->Pause(kMusicChannel);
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
  // Takes effect on sounds already playing, music excepted. Unmuting changes no channel here: each
  // AudioSource sets its own voice again in Update.
  if (muted && mixerOpen_ && !silent_)
    for (int c = 0; c < kChannels; ++c)
      if (c != kMusicChannel) mix_->Volume(c, 0);
}

void Audio::SetPaused(bool paused) {
  if (paused == paused_) return;
  paused_ = paused;
  // The flag is already stored, so PlayOneShot drops effects during a pause in silent mode as
  // well.
  if (!mixerOpen_ || silent_) return;
  if (paused) {
    mix_->Pause(-1);
  } else {
    mix_->Resume(-1);
  }
}

}  // namespace engine
