#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/debug_manager.h"
#include "engine/audio/audio.h"
#include "engine/core/object.h"
#include "engine/core/runtime.h"
#include "engine/log/log.h"
#include "engine/resources/resources.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "feedback/audio_clips.h"
#include "feedback/audio_manager.h"
#include "feedback/course.h"
#include "feedback/effect_manager.h"
#include "feedback/money_manager.h"
#include "feedback/score_hit_manager.h"
#include "feedback/shake_manager.h"
#include "feedback/text_tweener.h"
#include "player/game_data_manager.h"
#include "support/engine_fixture.h"
#include "support/log_recorder.h"
#include "support/temp_dir.h"

namespace {

constexpr float kFrame = 1.0f / 30.0f;

class FeedbackTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Application::SetTargetFrameRate(30);
    DebugManager::Instance()->DEBUG = true;
    logs_.emplace();
  }
  void TearDown() override {
    logs_.reset();
    DebugManager::Instance()->DEBUG = false;
  }
  bool Logged(const std::string& text) const { return logs_->Has(text); }

  testing_support::HeadlessGame game_;
  std::optional<testing_support::LogRecorder> logs_;
};

TEST_F(FeedbackTest, CoinMarkerRecordsColumnRowAndFlags) {
  MoneyManager* money = MoneyManager::Instance();
  EXPECT_FALSE(money->State());
  money->Show(3, 4);
  EXPECT_TRUE(money->State());
  EXPECT_EQ(money->Array(), 3);
  EXPECT_EQ(money->Index(), 4);
  EXPECT_FALSE(money->Tween());
  money->MoveTarget(3, 2);
  EXPECT_TRUE(money->Tween());
  EXPECT_EQ(money->Index(), 2);
  money->ShowTweener();
  EXPECT_FALSE(money->State());
  money->Show(1, 0);
  money->Hide();
  EXPECT_FALSE(money->State());
}

TEST_F(FeedbackTest, MergeSoundPicksTheClipOfTheChainStep) {
  AudioManager* audio = AudioManager::Instance();
  audio->PlayCombineAudio(0);
  audio->PlayHitAudio();
  EXPECT_EQ(audio->playedCount(), 0);  // nothing configured: nothing plays

  for (const char* name : {"c0", "c1", "c2"}) audio->m_Combine.push_back(std::make_shared<engine::AudioClip>(name, ""));
  audio->m_Hit = std::make_shared<engine::AudioClip>("hit", "");
  struct Case {
    int count;
    const char* clip;
  };
  for (const Case& c : {Case{0, "c0"}, Case{1, "c1"}, Case{2, "c2"}, Case{5, "c2"}, Case{-3, "c0"}}) {
    audio->PlayCombineAudio(c.count);
    EXPECT_EQ(audio->lastPlayed()->name(), c.clip) << c.count;
  }
  audio->PlayHitAudio();
  EXPECT_EQ(audio->lastPlayed()->name(), "hit");
  const int played = audio->playedCount();
  audio->PlayMoneyAudio();
  GameDataManager::Instance()->m_Audio = false;
  audio->PlayCombineAudio();
  audio->PlayHitAudio();
  EXPECT_EQ(audio->playedCount(), played);
}

// The packaged clips: mono 16-bit PCM, short, below full scale, and the chimes rise in pitch.
TEST_F(FeedbackTest, ShooterSoundsLoadFromTheAssetsInChainStepOrder) {
  engine::AudioClip::ClearCache();
  AudioManager* audio = AudioManager::Instance();
  LoadShooterSounds(*audio);
  ASSERT_TRUE(audio->m_Hit);
  EXPECT_EQ(audio->m_Hit->name(), "hit");
  ASSERT_EQ(audio->m_Combine.size(), static_cast<std::size_t>(kCombineClipCount));

  struct Wav {
    float seconds = 0.0f;
    int peak = 0;
    float pitch = 0.0f;  // upward zero crossings per second over the first 50 ms
  };
  auto read = [](const std::string& file) {
    Wav out;
    SDL_AudioSpec format{};
    Uint8* buffer = nullptr;
    Uint32 bytes = 0;
    if (!SDL_LoadWAV(file.c_str(), &format, &buffer, &bytes)) {
      ADD_FAILURE() << file << ": " << SDL_GetError();
      return out;
    }
    EXPECT_EQ(format.channels, 1) << file;
    EXPECT_EQ(format.format, AUDIO_S16LSB) << file;
    EXPECT_TRUE(format.freq == 22050 || format.freq == 44100) << file;
    std::vector<std::int16_t> samples(bytes / 2);
    std::memcpy(samples.data(), buffer, samples.size() * 2);
    SDL_FreeWAV(buffer);
    out.seconds = static_cast<float>(samples.size()) / static_cast<float>(format.freq);
    int crossings = 0;
    const std::size_t window = std::min(samples.size(), static_cast<std::size_t>(format.freq / 20));
    for (std::size_t i = 0; i < samples.size(); ++i) {
      out.peak = std::max(out.peak, std::abs(static_cast<int>(samples[i])));
      if (i > 0 && i < window && samples[i - 1] < 0 && samples[i] >= 0) ++crossings;
    }
    out.pitch = static_cast<float>(crossings) / (static_cast<float>(window) / static_cast<float>(format.freq));
    return out;
  };
  Wav hit = read(audio->m_Hit->filePath());
  EXPECT_GT(hit.seconds, 0.05f);
  EXPECT_LT(hit.seconds, 0.12f);
  EXPECT_LT(hit.peak, 32000);
  EXPECT_LT(hit.pitch, 300.0f);  // a low thock
  float previous = hit.pitch;
  for (int step = 0; step < kCombineClipCount; ++step) {
    SCOPED_TRACE(step);
    const auto& clip = audio->m_Combine[static_cast<std::size_t>(step)];
    EXPECT_EQ(clip->name(), "combine" + std::to_string(step));
    EXPECT_EQ(clip, engine::AudioClip::Load(kCombineClipPrefix + std::to_string(step)));
    Wav chime = read(clip->filePath());
    EXPECT_GE(chime.seconds, 0.15f);
    EXPECT_LE(chime.seconds, 0.25f);
    EXPECT_GT(chime.peak, 8000);
    EXPECT_LT(chime.peak, 32000);
    EXPECT_GT(chime.pitch, previous * 1.03f);  // at least a semitone up
    previous = chime.pitch;
  }

  // The merge sound of each chain step, the top chime past the end.
  for (int count : {0, 1, 4, 7, 8, 20}) {
    audio->PlayCombineAudio(count);
    ASSERT_TRUE(audio->lastPlayed());
    EXPECT_EQ(audio->lastPlayed()->name(), "combine" + std::to_string(std::min(count, kCombineClipCount - 1))) << count;
  }
  audio->PlayHitAudio();
  EXPECT_EQ(audio->lastPlayed(), audio->m_Hit);
  EXPECT_EQ(audio->playedCount(), 7);
}

TEST_F(FeedbackTest, MissingShooterSoundsAreLoggedAndLeftOut) {
  testing_support::TempDir dir("kestrel-sounds");
  std::filesystem::create_directories(dir.path() / "Audio");
  const std::filesystem::path packaged = std::filesystem::path(engine::Resources::Root()) / "Audio";
  for (const char* name : {"combine0.wav", "combine2.wav"})
    std::filesystem::copy_file(packaged / name, dir.path() / "Audio" / name);
  const std::string oldRoot = engine::Resources::Root();
  engine::Resources::SetRoot(dir.str());
  engine::AudioClip::ClearCache();

  AudioManager* audio = AudioManager::Instance();
  audio->m_Hit = std::make_shared<engine::AudioClip>("old", "");
  LoadShooterSounds(*audio);
  EXPECT_FALSE(audio->m_Hit);
  ASSERT_EQ(audio->m_Combine.size(), 2u);
  EXPECT_EQ(audio->m_Combine[0]->name(), "combine0");
  EXPECT_EQ(audio->m_Combine[1]->name(), "combine2");
  EXPECT_TRUE(Logged("AudioManager: sound clip \"Audio/hit\" is missing"));
  for (int step : {1, 3, 4, 5, 6, 7})
    EXPECT_TRUE(Logged("AudioManager: sound clip \"Audio/combine" + std::to_string(step) + "\" is missing")) << step;
  EXPECT_FALSE(Logged("AudioManager: sound clip \"Audio/combine2\" is missing"));
  audio->PlayHitAudio();
  EXPECT_EQ(audio->playedCount(), 0);
  audio->PlayCombineAudio(5);
  EXPECT_EQ(audio->lastPlayed()->name(), "combine2");

  engine::Resources::SetRoot(oldRoot);
  engine::AudioClip::ClearCache();
}

TEST_F(FeedbackTest, FloatingScoreRisesAndDisappears) {
  engine::GameObject* root = engine::CreateObject("ScoreRoot");
  ScoreHitManager* manager = root->AddComponent<ScoreHitManager>();
  manager->ShowScore(64, {10, 20, 0});
  ASSERT_EQ(root->childCount(), 1);
  engine::GameObject* copy = root->GetChild(0);
  engine::ObjectRef ref(copy);
  EXPECT_TRUE(copy->activeSelf());
  EXPECT_EQ(copy->GetComponent<engine::Text>()->text(), "+64");
  EXPECT_EQ(copy->transform.localPosition, (engine::Vec3{10, 300, 0}));
  game_.Seconds(0.5f);
  EXPECT_GT(copy->transform.localPosition.y, 300.0f);
  game_.Seconds(0.5f + 2 * kFrame);
  EXPECT_FALSE(ref);
}

TEST_F(FeedbackTest, MergeBurstRejectsNumbersOutsideTheTable) {
  EffectManager* effects = EffectManager::Instance();
  effects->m_Effect = BuildEffectTemplate();
  for (int num : {1, 16384}) {
    effects->PlayEffect({0, 0, 0}, num);
    EXPECT_TRUE(Logged("EffectManager.PlayEffect error param num " + std::to_string(num)));
  }
  effects->m_Effect = engine::CreateTemplate("Bare");
  effects->PlayEffect({0, 0, 0}, 8);
  EXPECT_TRUE(Logged("EffectManager.PlayEffect get Particle error, particle is "));
}

TEST_F(FeedbackTest, MergeBurstTakesTheSkinsColourAndLivesTwoSeconds) {
  engine::GameObject* root = engine::CreateObject("Effects");
  EffectManager* effects = root->AddComponent<EffectManager>();
  effects->m_EffectRoot = root;
  effects->m_Effect = BuildEffectTemplate();
  struct Case {
    SkinType skin;
    int num;
    const char* hex;
  };
  for (const Case& c : {Case{SkinType::DAY, 8, "#2b9fad"}, Case{SkinType::Wooden, 2048, "#FF3CA1FF"},
                        Case{SkinType::NEON, 8192, "#00fffc"}, Case{SkinType::unkown, 4, "#ffffff"}}) {
    GameDataManager::Instance()->m_UseSkinType = c.skin;
    effects->PlayEffect({5, 6, 0}, c.num);
    engine::Color expected;
    ASSERT_TRUE(engine::Color::FromHex(c.hex, expected));
    EXPECT_EQ(effects->m_Effect->GetChild(0)->GetComponent<engine::Image>()->color(), expected) << c.hex;
  }
  ASSERT_EQ(root->childCount(), 4);
  EXPECT_EQ(root->GetChild(0)->transform.localPosition, (engine::Vec3{5, 6, 0}));
  engine::ObjectRef first(root->GetChild(0));
  game_.Seconds(1.9f);
  EXPECT_TRUE(first);
  game_.Seconds(0.1f + 2 * kFrame);
  EXPECT_FALSE(first);
}

TEST_F(FeedbackTest, ShakeReturnsToItsRestingPlace) {
  engine::GameObject* camera = engine::CreateObject("Shake");
  camera->transform.localPosition = {3, 4, 0};
  ShakeManager* shake = camera->AddComponent<ShakeManager>();
  shake->m_ShakeTime = 0.3f;
  shake->DoShake();
  game_.Seconds(0.15f);
  EXPECT_NE(camera->transform.localPosition, (engine::Vec3{3, 4, 0}));
  game_.Seconds(0.15f + 2 * kFrame);
  EXPECT_EQ(camera->transform.localPosition, (engine::Vec3{3, 4, 0}));
}

class PulseTest : public FeedbackTest {
 protected:
  void SetUp() override {
    FeedbackTest::SetUp();
    engine::GameObject* obj = engine::CreateObject("Prompt");
    pulse_ = obj->AddComponent<TextTweener>();
    pulse_->m_MinValue = 0.9f;
    pulse_->m_MaxValue = 1.1f;
    pulse_->m_ChangeValue = 0.02f;
  }
  // Frames in which the scale changed.
  int ChangingFrames(int frames) {
    int changed = 0;
    for (int i = 0; i < frames; ++i) {
      const float before = pulse_->gameObject()->transform.localScale.x;
      game_.Frames(1);
      if (pulse_->gameObject()->transform.localScale.x != before) ++changed;
    }
    return changed;
  }
  TextTweener* pulse_ = nullptr;
};

TEST_F(PulseTest, PulsesAfterItsDelayForItsTime) {
  pulse_->Show(5.0f, 1.0f);
  EXPECT_TRUE(pulse_->gameObject()->activeSelf());
  EXPECT_EQ(ChangingFrames(29), 0);       // waiting out the 1 s delay
  EXPECT_NEAR(ChangingFrames(200), 150, 1);  // 5 s of pulsing, then it ends
  EXPECT_EQ(ChangingFrames(30), 0);
  EXPECT_TRUE(pulse_->m_Play);
}

TEST_F(PulseTest, EndlessPulseBouncesBetweenItsBounds) {
  pulse_->Show(-1.0f, 0.0f);
  float low = 10.0f;
  float high = 0.0f;
  for (int i = 0; i < 300; ++i) {
    game_.Frames(1);
    low = std::min(low, pulse_->gameObject()->transform.localScale.x);
    high = std::max(high, pulse_->gameObject()->transform.localScale.x);
  }
  EXPECT_NEAR(low, 0.88f, 0.03f);
  EXPECT_NEAR(high, 1.12f, 0.03f);
  pulse_->Stop();
  EXPECT_EQ(ChangingFrames(10), 0);
  pulse_->Init();
  EXPECT_FALSE(pulse_->gameObject()->activeSelf());
}

TEST_F(FeedbackTest, TutorialHandBouncesAndBlinksItsHighlight) {
  engine::GameObject* hand = engine::CreateObject("Course");
  engine::GameObject* finger = engine::CreateObject("Finger", hand);
  engine::GameObject* margin = engine::CreateObject("Margin", hand);
  Course* course = hand->AddComponent<Course>();
  course->m_Finger = finger;
  course->m_Margin = margin;
  course->m_MinValue = 0.8f;
  course->m_MaxValue = 1.2f;
  course->m_ChangeValue = 0.05f;
  course->Init();
  EXPECT_FALSE(hand->activeSelf());
  EXPECT_FALSE(margin->activeSelf());
  course->Show();
  course->Play();
  bool marginSeenOn = false;
  bool marginSeenOff = false;
  for (int i = 0; i < 40; ++i) {
    game_.Frames(1);
    marginSeenOn |= margin->activeSelf();
    marginSeenOff |= !margin->activeSelf();
    EXPECT_EQ(margin->activeSelf(), finger->transform.localScale.x > 1.0f);
  }
  EXPECT_TRUE(marginSeenOn);
  EXPECT_TRUE(marginSeenOff);
  course->Stop();
  EXPECT_FALSE(margin->activeSelf());
}

}  // namespace
