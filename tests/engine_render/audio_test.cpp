/*
 * Plays a generated silent WAV through the audio engine in silent mode and checks that playing,
 * looping, stopping and muting follow the frames the runtime is told to run. The fixture writes
 * the clip below a temporary resource root, points the resource loader at it, and only then
 * creates the audio object on a headless runtime with frames of a tenth of a second. The tests
 * advance time with RunFrames, so the results depend on frame counts and not on real time. The
 * resource root and the clip cache are shared by the whole process, so the fixture restores the
 * one and empties the other.
 */
#include <gtest/gtest.h>

#include <SDL.h>
#include <link.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "engine/audio/audio.h"
#include "engine/audio/audio_source.h"
#include "engine/core/runtime.h"
#include "engine/resources/resources.h"
#include "support/temp_dir.h"

namespace {

// A mono 16-bit WAV of the given length (silence).
void WriteWav(const std::filesystem::path& path, float seconds) {
  const std::uint32_t rate = 22050;
  // Half a second gives 0.5 * 22050 = 11025 samples, hence 22050 data bytes.
  const std::uint32_t samples = static_cast<std::uint32_t>(seconds * static_cast<float>(rate));
  const std::uint32_t dataBytes = samples * 2;
  std::ofstream out(path, std::ios::binary);
  auto u32 = [&](std::uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
  auto u16 = [&](std::uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
  out.write("RIFF", 4);
  // The RIFF size counts what follows it: 4 bytes of "WAVE", 24 of the format chunk, 8 of the data
  // chunk's header, then the samples.
  u32(36 + dataBytes);
  out.write("WAVEfmt ", 8);
  u32(16);
  u16(1);
  u16(1);
  u32(rate);
  // Bytes per second: one channel of two bytes per sample, so 44100.
  u32(rate * 2);
  u16(2);
  u16(16);
  out.write("data", 4);
  u32(dataBytes);
  std::vector<char> zeros(dataBytes, 0);
  out.write(zeros.data(), static_cast<std::streamsize>(zeros.size()));
}

struct AudioFixture : ::testing::Test {
  testing_support::TempDir temp{"kestrel-audio"};
  std::filesystem::path dir = temp.path();
  // Read while the fixture is constructed, before SetUp replaces the root.
  std::string oldRoot = engine::Resources::Root();
  engine::Runtime runtime{engine::RuntimeOptions{true, 1.0f / 10.0f, 1, 450, 800}};
  std::unique_ptr<engine::Audio> audio;

  void SetUp() override {
    std::filesystem::create_directories(dir / "Sounds");
    WriteWav(dir / "Sounds" / "merge.wav", 0.5f);
    engine::Resources::SetRoot(dir.string());
    // Each test has its own directory but the same clip name, so a clip cached by an earlier test
    // must not be found here.
    engine::AudioClip::ClearCache();
    audio = std::make_unique<engine::Audio>(runtime, engine::AudioOptions{true});
  }
  void TearDown() override {
    // The audio object goes first, while the runtime it was built on and the cached clips still
    // exist.
    audio.reset();
    engine::AudioClip::ClearCache();
    engine::Resources::SetRoot(oldRoot);
  }
};

// Whether a shared library whose file name contains `part` is mapped into this process.
bool LibraryMapped(const char* part) {
  struct Search {
    const char* part;
    bool found;
  } search{part, false};
  dl_iterate_phdr(
      [](dl_phdr_info* info, std::size_t, void* data) {
        auto* s = static_cast<Search*>(data);
        // The name pointer may be null, and strstr must not be given that.
        if (info->dlpi_name && std::strstr(info->dlpi_name, s->part)) s->found = true;
        // Zero tells dl_iterate_phdr to go on to the next library.
        return 0;
      },
      &search);
  return search.found;
}

TEST_F(AudioFixture, SilentSourcesFollowTheGameClockAndClipLength) {
  ASSERT_TRUE(audio->silent());
  // Silent opens no device and does not load the mixer.
  EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u);
  EXPECT_FALSE(LibraryMapped("libSDL2_mixer"));
  auto clip = engine::AudioClip::Load("Sounds/merge");
  ASSERT_TRUE(clip);
  EXPECT_EQ(clip->name(), "merge");
  EXPECT_NEAR(clip->length(), 0.5f, 0.01f);
  EXPECT_EQ(engine::AudioClip::Load("Sounds/none"), nullptr);

  auto* source = engine::CreateObject("sfx")->AddComponent<engine::AudioSource>();
  source->clip = clip;
  EXPECT_FALSE(source->isPlaying());
  source->Play();
  EXPECT_TRUE(source->isPlaying());
  runtime.RunFrames(3);  // 0.3 s
  EXPECT_TRUE(source->isPlaying());
  runtime.RunFrames(3);  // 0.6 s
  EXPECT_FALSE(source->isPlaying());

  source->loop = true;
  source->Play();
  // Two seconds, four times the clip's length: without the loop it would have ended.
  runtime.RunFrames(20);
  EXPECT_TRUE(source->isPlaying());
  source->Stop();
  EXPECT_FALSE(source->isPlaying());

  source->Play();
  source->gameObject()->SetActive(false);  // disabling stops it
  EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioFixture, MusicAndMuteFlagsWorkWithoutADevice) {
  auto clip = engine::AudioClip::Load("Sounds/merge");
  audio->PlayMusic(clip, true);
  EXPECT_TRUE(audio->isMusicPlaying());
  EXPECT_EQ(audio->musicClip(), clip);
  audio->SetMusicMuted(true);
  audio->SetEffectsMuted(true);
  audio->PlayOneShot(clip, 0.5f);
  // A null clip must be accepted without a crash.
  audio->PlayOneShot(nullptr);
  EXPECT_TRUE(audio->musicMuted());
  EXPECT_TRUE(audio->effectsMuted());
  runtime.RunFrames(10);
  EXPECT_TRUE(audio->isMusicPlaying());
  audio->StopMusic();
  EXPECT_FALSE(audio->isMusicPlaying());
  audio->PlayMusic(clip, false);
  // 0.6 s, just past the clip's 0.5 s, so music that does not loop has ended.
  runtime.RunFrames(6);
  EXPECT_FALSE(audio->isMusicPlaying());
}

}  // namespace
