/*
 * Plays effects and music through two audio sources and keeps an on/off switch for each in the
 * player preferences. A switch changes in steps: the setter updates the flag and stores it, then
 * SetSfxSource() or SetMusicSource() turns the flag into a mute state, updates the pictures and
 * fires the change event. Calling a setter alone therefore leaves the sources as they were. The
 * sources have to be assigned, for instance by SetupAudioSource(), before anything can play.
 */
#include "platform/old_audio_manager.h"

#include "engine/audio/audio.h"
#include "engine/audio/audio_source.h"
#include "engine/store/player_prefs.h"
#include "engine/ui/image.h"

namespace com::Pax::MobileThird {
namespace {

constexpr int kOn = 1;
constexpr int kOff = 0;

std::shared_ptr<engine::AudioClip> FindClip(const std::vector<std::shared_ptr<engine::AudioClip>>& clips,
                                            const std::string& name) {
  // Null entries are skipped, and the first of several clips with the same name wins.
  for (const auto& clip : clips)
    if (clip && clip->name() == name) return clip;
  return nullptr;
}

engine::AudioSource* MakeSource(engine::GameObject* parent, const char* name) {
  auto* source = engine::CreateObject(name, parent)->AddComponent<engine::AudioSource>();
  source->playOnAwake = false;
  return source;
}

}  // namespace

void OldAudioManager::SetIsEnableSfx(bool on) {
  isEnableSfx = on;
  engine::PlayerPrefs::SetInt(KEY_SFX, on ? kOn : kOff);
}

void OldAudioManager::SetIsEnableMusic(bool on) {
  isEnableMusic = on;
  engine::PlayerPrefs::SetInt(KEY_MUSIC, on ? kOn : kOff);
}

void OldAudioManager::Initialization() {
  GetSfx();
  // Comes second, so in one-button mode the music switch has the last word on the music source's
  // mute state here.
  GetMusic();
}

void OldAudioManager::GetSfx(const Images& images) {
  // A missing key counts as on. The setter writes the result back, so the first read stores 1, and
  // a stored value other than 1 becomes 0.
  SetIsEnableSfx(engine::PlayerPrefs::GetInt(KEY_SFX, kOn) == kOn);
  SetSfxSource(images);
}

void OldAudioManager::GetMusic(const Images& images) {
  SetIsEnableMusic(engine::PlayerPrefs::GetInt(KEY_MUSIC, kOn) == kOn);
  SetMusicSource(images);
}

void OldAudioManager::SetSfxSource(const Images& images) {
  if (engine::AudioSource* sfx = sfxSource.get()) sfx->mute = !isEnableSfx;
  if (isOneButtonSelect)
    if (engine::AudioSource* music = musicSource.get()) music->mute = isEnableSfx;
  ShowSwitch(images, isEnableSfx, sfxReachedEventArgs);
  OnChangeSfxValue.Invoke(sfxReachedEventArgs);
}

void OldAudioManager::SetMusicSource(const Images& images) {
  if (engine::AudioSource* music = musicSource.get()) music->mute = !isEnableMusic;
  ShowSwitch(images, isEnableMusic, musicReachedEventArgs);
  OnChangeMusicValue.Invoke(musicReachedEventArgs);
}

void OldAudioManager::SwitchSfxVolume(const Images& images) {
  SetIsEnableSfx(!isEnableSfx);
  SetSfxSource(images);
}

void OldAudioManager::SwitchMusicVolume(const Images& images) {
  SetIsEnableMusic(!isEnableMusic);
  SetMusicSource(images);
}

void OldAudioManager::PlaySfx(const std::string& sfxName, bool isOneShot) {
  if (auto clip = FindClip(listSfx, sfxName)) PlaySfx(clip, isOneShot);
}

void OldAudioManager::PlaySfx(const std::shared_ptr<engine::AudioClip>& clip, bool isOneShot) {
  engine::AudioSource* sfx = sfxSource.get();
  if (!clip || !sfx) return;
  ++sfxPlayed_;
  lastSfx_ = clip->name();
  if (isOneShot) {
    // Both branches share one source, so a one-shot also clears the loop flag left by an earlier
    // looping effect.
    sfx->loop = false;
    sfx->PlayOneShot(clip);
  } else {
    sfx->clip = clip;
    sfx->loop = true;
    sfx->Play();
  }
}

void OldAudioManager::PlayMusic(const std::string& musicName, bool isLoop) {
  engine::AudioSource* music = musicSource.get();
  if (!music) return;
  music->Stop();
  auto clip = FindClip(listMusic, musicName);
  if (!clip) return;
  music->clip = clip;
  music->loop = isLoop;
  music->Play();
}

void OldAudioManager::StopMusic() {
  if (engine::AudioSource* music = musicSource.get()) music->Stop();
}

void OldAudioManager::SetupAudioSource() {
  // Sources on this object itself are kept. The old children's sources go before the new pair is
  // made, since a later sweep would catch the new ones too.
  for (engine::AudioSource* old : gameObject()->GetComponentsInChildren<engine::AudioSource>(true))
    if (old->gameObject() != gameObject()) engine::Destroy(old);
  sfxSource = MakeSource(gameObject(), "sfx");
  musicSource = MakeSource(gameObject(), "music");
}

void OldAudioManager::ShowSwitch(const Images& images, bool on, const AudioReachedEventArgs& pictures) {
  for (engine::Image* image : images)
    if (image) image->SetSprite(on ? pictures.spriteOn : pictures.spriteOff);
}

}  // namespace com::Pax::MobileThird
