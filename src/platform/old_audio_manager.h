// com::Pax::MobileThird::OldAudioManager: the legacy kit's sound manager (classic 2048 scene).
// Two sound sources, effects and music; clips looked up by name; two stored on/off switches.
//
//   OldAudioManager::Instance()          registered at creation (SingletonMonoDontDestroy)
//   IsEnableSfx(), IsEnableMusic()       the switches; SetIsEnableSfx(b) / SetIsEnableMusic(b)
//                                        also store 1 or 0 under "KEY_SFX" / "KEY_MUSIC"
//   Initialization()                     GetSfx() and GetMusic() without pictures
//   GetSfx(images), GetMusic(images)     switch from the store (on when the stored value is 1,
//                                        the default), then SetSfxSource / SetMusicSource
//   SetSfxSource(images)                 effect source muted when effects are off; one-button mode
//                                        also mutes the music source exactly when effects are on;
//                                        pictures get spriteOn / spriteOff; OnChangeSfxValue fires
//   SetMusicSource(images)               music source muted when music is off; pictures from the
//                                        music pair; OnChangeMusicValue fires
//   SwitchSfxVolume(images), SwitchMusicVolume(images)   flip, store, apply
//   PlaySfx(name, isOneShot)             the first effect clip of that exact name (none: nothing).
//                                        One-shot: over whatever plays; else the effect source's
//                                        looping clip
//   PlaySfx(clip, isOneShot)             the same with a clip
//   PlayMusic(name, isLoop)              stops the music; the first music clip of that name plays
//                                        (looping when isLoop); none: the music stays stopped
//   StopMusic()
//   SetupAudioSource()                   removes the child sound sources, creates the children
//                                        "sfx" and "music" with sources that do not play by
//                                        themselves, and uses them
//   sfxPlayed(), lastSfx()               effects started since creation (also while silent or
//                                        muted: a muted source still "plays"), for tests
// Sources are weak: a missing source makes the calls that need it do nothing.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/config_event.h"
#include "engine/core/object.h"
#include "platform/singleton_mono_dont_destroy.h"

namespace engine {
class AudioClip;
class AudioSource;
class Image;
class Sprite;
}  // namespace engine

namespace com::Pax::MobileThird {

// The pictures of one switch button.
struct AudioReachedEventArgs {
  std::shared_ptr<engine::Sprite> spriteOn;
  std::shared_ptr<engine::Sprite> spriteOff;
};

class OldAudioManager : public SingletonMonoDontDestroy<OldAudioManager> {
 public:
  static constexpr const char* KEY_SFX = "KEY_SFX";
  static constexpr const char* KEY_MUSIC = "KEY_MUSIC";

  using Images = std::vector<engine::Image*>;
  using ChangeEvent = TovarGames::Config::ConfigEvent<const AudioReachedEventArgs&>;
  static inline ChangeEvent OnChangeSfxValue;
  static inline ChangeEvent OnChangeMusicValue;

  std::vector<std::shared_ptr<engine::AudioClip>> listSfx;
  std::vector<std::shared_ptr<engine::AudioClip>> listMusic;
  engine::Ref<engine::AudioSource> sfxSource;
  engine::Ref<engine::AudioSource> musicSource;
  AudioReachedEventArgs sfxReachedEventArgs;
  AudioReachedEventArgs musicReachedEventArgs;
  bool isOneButtonSelect = false;
  bool isEnableSfx = true;
  bool isEnableMusic = true;

  bool IsEnableSfx() const { return isEnableSfx; }
  bool IsEnableMusic() const { return isEnableMusic; }
  void SetIsEnableSfx(bool on);
  void SetIsEnableMusic(bool on);

  void Initialization() override;
  void GetSfx(const Images& images = {});
  void GetMusic(const Images& images = {});
  void SetSfxSource(const Images& images = {});
  void SetMusicSource(const Images& images = {});
  void SwitchSfxVolume(const Images& images = {});
  void SwitchMusicVolume(const Images& images = {});
  void PlaySfx(const std::string& sfxName, bool isOneShot = true);
  void PlaySfx(const std::shared_ptr<engine::AudioClip>& clip, bool isOneShot = true);
  void PlayMusic(const std::string& musicName, bool isLoop = true);
  void StopMusic();
  void SetupAudioSource();

  int sfxPlayed() const { return sfxPlayed_; }
  const std::string& lastSfx() const { return lastSfx_; }

 private:
  static void ShowSwitch(const Images& images, bool on, const AudioReachedEventArgs& pictures);
  int sfxPlayed_ = 0;
  std::string lastSfx_;
};

}  // namespace com::Pax::MobileThird
