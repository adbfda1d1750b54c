// The legacy kit: its singleton base and the sound manager's switches, clip look-up and
// one-button mode, on a headless engine with the packaged clips.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/audio/audio.h"
#include "engine/audio/audio_source.h"
#include "engine/store/player_prefs.h"
#include "engine/ui/image.h"
#include "engine/ui/sprite.h"
#include "platform/old_audio_manager.h"
#include "support/engine_fixture.h"

namespace {

namespace PlayerPrefs = engine::PlayerPrefs;
using com::Pax::MobileThird::AudioReachedEventArgs;
using com::Pax::MobileThird::OldAudioManager;

// Every picture is the same single opaque white pixel, so the tests tell them apart by pointer. A
// switch check therefore proves which sprite object was shown, not how it looks.
std::shared_ptr<engine::Sprite> Picture(const char* name) {
  return engine::Sprite::FromPixels(1, 1, {255, 255, 255, 255}, name);
}

// A sound manager set up as the classic scene does: its two sources, the packaged clips and
// a pair of pictures per switch.
OldAudioManager* MakeManager(bool oneButton = false) {
  // Adding the component is what makes this object the singleton, since Instance() returns it
  // afterwards. Each test therefore calls this once per engine.
  auto* audio = engine::CreateObject("OldAudioManager")->AddComponent<OldAudioManager>();
  audio->isOneButtonSelect = oneButton;
  audio->SetupAudioSource();
  // The clips are loaded by path but looked up later without the folder: "Audio/Move-Success" is
  // played as "Move-Success".
  audio->listSfx = {engine::AudioClip::Load("Audio/button"), engine::AudioClip::Load("Audio/Move-Success")};
  audio->listMusic = {engine::AudioClip::Load("Audio/bg3")};
  audio->sfxReachedEventArgs = {Picture("sfx-on"), Picture("sfx-off")};
  audio->musicReachedEventArgs = {Picture("music-on"), Picture("music-off")};
  return audio;
}

TEST(SingletonMonoDontDestroy, TheFirstSurvivesLoadsAndASecondRemovesItself) {
  testing_support::HeadlessGame game;
  game.Load("Demo");
  EXPECT_EQ(OldAudioManager::Instance(), nullptr);  // never made on request
  OldAudioManager* first = MakeManager();
  EXPECT_EQ(OldAudioManager::Instance(), first);
  EXPECT_TRUE(first->gameObject()->dontDestroyOnLoad());

  engine::GameObject* second = engine::CreateObject("OldAudioManager");
  second->AddComponent<OldAudioManager>();
  // The raw pointer may be read only until the next frame. After that only this reference can
  // still tell that the object was released.
  const engine::ObjectRef secondRef(second);
  EXPECT_TRUE(second->destroyed());  // at creation
  game.Frames(1);
  EXPECT_TRUE(secondRef.released());
  EXPECT_EQ(OldAudioManager::Instance(), first);

  // A load would normally drop the scene's objects. The first manager stays because it is marked
  // dontDestroyOnLoad, and the count of one shows that no copy joined it.
  engine::SceneManager::LoadSceneNow("Demo");
  EXPECT_EQ(OldAudioManager::Instance(), first);
  EXPECT_EQ(engine::FindObjectsOfType<OldAudioManager>().size(), 1u);
  // Destruction takes effect with the frame. Instance() must then return null again rather than
  // keep the old pointer.
  engine::Destroy(first->gameObject());
  game.Frames(1);
  EXPECT_EQ(OldAudioManager::Instance(), nullptr);
}

TEST(OldAudioManagerTest, FirstLaunchTurnsBothSwitchesOnAndStoresThem) {
  testing_support::HeadlessGame game;
  OldAudioManager* audio = MakeManager();
  EXPECT_TRUE(audio->IsEnableSfx());
  EXPECT_TRUE(audio->IsEnableMusic());
  // The fallback -1 is neither on nor off, so reading 1 proves that the key was really written.
  EXPECT_EQ(PlayerPrefs::GetInt(OldAudioManager::KEY_SFX, -1), 1);
  EXPECT_EQ(PlayerPrefs::GetInt(OldAudioManager::KEY_MUSIC, -1), 1);
}

TEST(OldAudioManagerTest, SwitchesFlipStoreMuteAndShowTheirPictures) {
  testing_support::HeadlessGame game;
  OldAudioManager* audio = MakeManager();
  int sfxEvents = 0;
  int musicEvents = 0;
  // The events belong to the class and not to this manager, so a handler stays subscribed until
  // its id is given back. It captures locals by reference, which is why both ids are released at
  // the end of the test.
  const int sfxId = OldAudioManager::OnChangeSfxValue.Subscribe([&](const AudioReachedEventArgs& args) {
    ++sfxEvents;
    EXPECT_EQ(args.spriteOn, audio->sfxReachedEventArgs.spriteOn);
  });
  const int musicId = OldAudioManager::OnChangeMusicValue.Subscribe([&](const AudioReachedEventArgs&) { ++musicEvents; });
  auto* button = engine::CreateObject("Button")->AddComponent<engine::Image>();
  // One image serves both switches, so it shows the picture of whichever was flipped last.
  const OldAudioManager::Images images{button};

  // Both switches start on after a first launch, so this call turns the effects off. Only the
  // effects source is muted; the music keeps its own state.
  audio->SwitchSfxVolume(images);
  EXPECT_FALSE(audio->IsEnableSfx());
  EXPECT_EQ(PlayerPrefs::GetInt(OldAudioManager::KEY_SFX, -1), 0);
  EXPECT_TRUE(audio->sfxSource->mute);
  EXPECT_FALSE(audio->musicSource->mute);
  EXPECT_EQ(button->sprite(), audio->sfxReachedEventArgs.spriteOff);

  audio->SwitchMusicVolume(images);
  EXPECT_EQ(PlayerPrefs::GetInt(OldAudioManager::KEY_MUSIC, -1), 0);
  EXPECT_TRUE(audio->musicSource->mute);
  EXPECT_EQ(button->sprite(), audio->musicReachedEventArgs.spriteOff);
  audio->SwitchMusicVolume();  // without pictures
  EXPECT_FALSE(audio->musicSource->mute);
  // Each flip raises its own event once. The second music flip counts too, although it was given
  // no pictures.
  EXPECT_EQ(sfxEvents, 1);
  EXPECT_EQ(musicEvents, 2);

  // The stored switches are what the next GetSfx / GetMusic read.
  PlayerPrefs::SetInt(OldAudioManager::KEY_MUSIC, 0);
  // The music was switched on again above, so only the stored 0 can turn it off and mute it here.
  audio->GetMusic(images);
  EXPECT_FALSE(audio->IsEnableMusic());
  EXPECT_TRUE(audio->musicSource->mute);
  PlayerPrefs::SetInt(OldAudioManager::KEY_SFX, 7);  // anything but 1 is off
  // The effects were already off, so this checks that a stored 7 does not switch them on.
  audio->GetSfx();
  EXPECT_FALSE(audio->IsEnableSfx());
  OldAudioManager::OnChangeSfxValue.Unsubscribe(sfxId);
  OldAudioManager::OnChangeMusicValue.Unsubscribe(musicId);
}

TEST(OldAudioManagerTest, OneButtonModeMutesTheMusicExactlyWhileEffectsAreOn) {
  testing_support::HeadlessGame game;
  OldAudioManager* audio = MakeManager(true);
  // The effects are on by default, so applying the switch mutes the music without any flip. From
  // here each flip of the effects moves the music the opposite way.
  audio->SetSfxSource();
  EXPECT_TRUE(audio->musicSource->mute);
  audio->SwitchSfxVolume();  // effects off
  EXPECT_TRUE(audio->sfxSource->mute);
  EXPECT_FALSE(audio->musicSource->mute);
  audio->SwitchSfxVolume();  // effects on
  EXPECT_FALSE(audio->sfxSource->mute);
  EXPECT_TRUE(audio->musicSource->mute);
}

TEST(OldAudioManagerTest, ClipsAreFoundByTheirExactName) {
  testing_support::HeadlessGame game;
  OldAudioManager* audio = MakeManager();
  audio->PlaySfx("Move-Success", true);
  EXPECT_EQ(audio->sfxPlayed(), 1);
  EXPECT_EQ(audio->lastSfx(), "Move-Success");
  EXPECT_FALSE(audio->sfxSource->loop);
  // Four misses: wrong case, only the start of a name, an empty name, and a clip that is only in
  // the music list. None of them raises the play count.
  for (const char* name : {"move-success", "Move", "", "bg3"}) audio->PlaySfx(name, true);
  EXPECT_EQ(audio->sfxPlayed(), 1);

  // Not one-shot: the clip becomes the source's own and loops.
  audio->PlaySfx("button", false);
  EXPECT_EQ(audio->sfxSource->clip->name(), "button");
  EXPECT_TRUE(audio->sfxSource->loop);
  EXPECT_TRUE(audio->sfxSource->isPlaying());

  // The second argument means loop here, while for PlaySfx it means one-shot, so true has opposite
  // effects on looping in the two calls.
  audio->PlayMusic("bg3", true);
  EXPECT_TRUE(audio->musicSource->isPlaying());
  EXPECT_TRUE(audio->musicSource->loop);
  // An unknown name does not leave the earlier music running; it stops it.
  audio->PlayMusic("no such music", true);
  EXPECT_FALSE(audio->musicSource->isPlaying());
  audio->PlayMusic("bg3", false);
  EXPECT_FALSE(audio->musicSource->loop);
  audio->StopMusic();
  EXPECT_FALSE(audio->musicSource->isPlaying());
}

TEST(OldAudioManagerTest, SetupReplacesTheChildSources) {
  testing_support::HeadlessGame game;
  OldAudioManager* audio = MakeManager();
  // A third source beside the two that MakeManager made, to show that setup clears every child
  // source and not just its own.
  engine::CreateObject("old", audio->gameObject())->AddComponent<engine::AudioSource>();
  audio->SetupAudioSource();
  // The frame lets the removals finish before the children are counted.
  game.Frames(1);
  const auto sources = audio->gameObject()->GetComponentsInChildren<engine::AudioSource>(true);
  // Two remain, not five: the two earlier sources and "old" are gone. The check is fatal because
  // the lines below index the list.
  ASSERT_EQ(sources.size(), 2u);
  EXPECT_EQ(sources[0]->gameObject()->name(), "sfx");
  EXPECT_EQ(sources[1]->gameObject()->name(), "music");
  EXPECT_FALSE(sources[0]->playOnAwake);
  EXPECT_EQ(audio->sfxSource.get(), sources[0]);
  EXPECT_EQ(audio->musicSource.get(), sources[1]);
}

}  // namespace
