/*
 * Exercises the feedback a player sees and hears, such as sounds, floating scores, merge bursts,
 * shake and pulses, by stepping a headless game and reading back object state. The tests on
 * FeedbackTest run at 30 frames per second with debugging on and a log recorder attached, while
 * the widget tests at the end build their own game. Timed effects are checked partway and again
 * slightly past their end. Several effects keep their finished copies, so tests also check that a
 * reused copy starts afresh.
 */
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
#include "engine/particles/particle_system.h"
#include "engine/resources/resources.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "feedback/audio_clips.h"
#include "feedback/feedback_widgets.h"
#include "engine/tween/tween.h"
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

// Matches the target frame rate set in SetUp. Two of these are added when stepping past the end of
// an effect, so that rounding of frame times cannot leave it one frame short.
constexpr float kFrame = 1.0f / 30.0f;

class FeedbackTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Application::SetTargetFrameRate(30);
    DebugManager::Instance()->DEBUG = true;
    // Recording starts here, with the game already built, and TearDown ends it while the game
    // still exists.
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
  // The new row is readable at once, with the tween flag marking the coin as on its way.
  money->MoveTarget(3, 2);
  EXPECT_TRUE(money->Tween());
  EXPECT_EQ(money->Index(), 2);
  money->ShowTweener();
  EXPECT_FALSE(money->State());
  // Shown again so that Hide has a set state to clear.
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
  // The step is clamped to the list: 5 plays the last of the three clips and -3 the first.
  for (const Case& c : {Case{0, "c0"}, Case{1, "c1"}, Case{2, "c2"}, Case{5, "c2"}, Case{-3, "c0"}}) {
    audio->PlayCombineAudio(c.count);
    EXPECT_EQ(audio->lastPlayed()->name(), c.clip) << c.count;
  }
  audio->PlayHitAudio();
  EXPECT_EQ(audio->lastPlayed()->name(), "hit");
  // PlayMoneyAudio runs with sound still on and must leave this count alone too. The two calls
  // after it are silenced by m_Audio.
  const int played = audio->playedCount();
  audio->PlayMoneyAudio();
  GameDataManager::Instance()->m_Audio = false;
  audio->PlayCombineAudio();
  audio->PlayHitAudio();
  EXPECT_EQ(audio->playedCount(), played);
}

// The packaged clips: mono 16-bit PCM, short, below full scale, and the chimes rise in pitch.
TEST_F(FeedbackTest, ShooterSoundsLoadFromTheAssetsInChainStepOrder) {
  // Makes the load below read the assets instead of reusing clips cached earlier in the process.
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
  // A file that cannot be loaded is reported as a failure and yields zeros, so the test goes on to
  // the other clips.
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
    // Two bytes per sample, as the checks above expect. The samples are copied out so SDL's buffer
    // can be freed straight away.
    std::vector<std::int16_t> samples(bytes / 2);
    std::memcpy(samples.data(), buffer, samples.size() * 2);
    SDL_FreeWAV(buffer);
    out.seconds = static_cast<float>(samples.size()) / static_cast<float>(format.freq);
    int crossings = 0;
    // A twentieth of the rate is 50 ms, for example 2205 samples at 44100. A shorter clip limits
    // the window, and the division below uses the real length.
    const std::size_t window = std::min(samples.size(), static_cast<std::size_t>(format.freq / 20));
    for (std::size_t i = 0; i < samples.size(); ++i) {
      // The peak covers the whole clip, the crossings just the window. Widening to int first lets
      // -32768 become 32768, which 16 bits cannot hold.
      out.peak = std::max(out.peak, std::abs(static_cast<int>(samples[i])));
      if (i > 0 && i < window && samples[i - 1] < 0 && samples[i] >= 0) ++crossings;
    }
    // With a full 50 ms window one crossing counts for 20 per second, so 22 crossings give a pitch
    // of 440.
    out.pitch = static_cast<float>(crossings) / (static_cast<float>(window) / static_cast<float>(format.freq));
    return out;
  };
  Wav hit = read(audio->m_Hit->filePath());
  EXPECT_GT(hit.seconds, 0.05f);
  EXPECT_LT(hit.seconds, 0.12f);
  EXPECT_LT(hit.peak, 32000);
  EXPECT_LT(hit.pitch, 300.0f);  // a low thock
  // Starts from the hit sound, so the first chime must also be higher than that.
  float previous = hit.pitch;
  for (int step = 0; step < kCombineClipCount; ++step) {
    SCOPED_TRACE(step);
    const auto& clip = audio->m_Combine[static_cast<std::size_t>(step)];
    EXPECT_EQ(clip->name(), "combine" + std::to_string(step));
    // Compares shared pointers: loading the same path again must return the very same clip, not an
    // equal copy.
    EXPECT_EQ(clip, engine::AudioClip::Load(kCombineClipPrefix + std::to_string(step)));
    Wav chime = read(clip->filePath());
    EXPECT_GE(chime.seconds, 0.15f);
    EXPECT_LE(chime.seconds, 0.25f);
    EXPECT_GT(chime.peak, 8000);
    EXPECT_LT(chime.peak, 32000);
    // The factor lies below a semitone's ratio of about 1.059, which leaves room for a pitch
    // measured in steps of 20 per second.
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
  // Six merge sounds and one hit. Loading the clips plays nothing.
  EXPECT_EQ(audio->playedCount(), 7);
}

TEST_F(FeedbackTest, MissingShooterSoundsAreLoggedAndLeftOut) {
  testing_support::TempDir dir("kestrel-sounds");
  // A temporary asset root with two of the chimes and no hit sound.
  std::filesystem::create_directories(dir.path() / "Audio");
  const std::filesystem::path packaged = std::filesystem::path(engine::Resources::Root()) / "Audio";
  for (const char* name : {"combine0.wav", "combine2.wav"})
    std::filesystem::copy_file(packaged / name, dir.path() / "Audio" / name);
  // The root is shared by the whole process, so it is saved here and put back at the end.
  const std::string oldRoot = engine::Resources::Root();
  engine::Resources::SetRoot(dir.str());
  // Without this, clips cached from the packaged root could stand in for the missing files.
  engine::AudioClip::ClearCache();

  AudioManager* audio = AudioManager::Instance();
  // A leftover clip shows that loading clears a sound it cannot find instead of keeping the old
  // one.
  audio->m_Hit = std::make_shared<engine::AudioClip>("old", "");
  LoadShooterSounds(*audio);
  EXPECT_FALSE(audio->m_Hit);
  // Missing clips leave no gap: combine2 moves up to index 1, so positions in the list no longer
  // equal the numbers in the names.
  ASSERT_EQ(audio->m_Combine.size(), 2u);
  EXPECT_EQ(audio->m_Combine[0]->name(), "combine0");
  EXPECT_EQ(audio->m_Combine[1]->name(), "combine2");
  EXPECT_TRUE(Logged("AudioManager: sound clip \"Audio/hit\" is missing"));
  for (int step : {1, 3, 4, 5, 6, 7})
    EXPECT_TRUE(Logged("AudioManager: sound clip \"Audio/combine" + std::to_string(step) + "\" is missing")) << step;
  EXPECT_FALSE(Logged("AudioManager: sound clip \"Audio/combine2\" is missing"));
  audio->PlayHitAudio();
  EXPECT_EQ(audio->playedCount(), 0);
  // Step 5 is past the end of the shortened list and plays its last clip.
  audio->PlayCombineAudio(5);
  EXPECT_EQ(audio->lastPlayed()->name(), "combine2");

  engine::Resources::SetRoot(oldRoot);
  // Drops the clips loaded from the temporary directory, which goes away with this test.
  engine::AudioClip::ClearCache();
}

TEST_F(FeedbackTest, FloatingScoreRisesAndDisappears) {
  engine::GameObject* root = engine::CreateObject("ScoreRoot");
  ScoreHitManager* manager = root->AddComponent<ScoreHitManager>();
  manager->ShowScore(64, {10, 20, 0});
  ASSERT_EQ(root->childCount(), 1);
  engine::GameObject* copy = root->GetChild(0);
  // Tells later whether the object still exists, which the raw pointer cannot.
  engine::ObjectRef ref(copy);
  EXPECT_TRUE(copy->activeSelf());
  // One text reads "+64" in its own outline; the part floats up.
  std::vector<engine::Text*> texts = copy->GetComponentsInChildren<engine::Text>(true);
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(texts[0]->text(), "+64");
  EXPECT_GT(texts[0]->outlineWidth, 0.0f);
  EXPECT_GT(texts[0]->outlineColor.a, 0.5f);
  // The copy appears 280 above the given point: 20 becomes 300 here, and 0 becomes 280 below.
  EXPECT_EQ(copy->transform.localPosition, (engine::Vec3{10, 300, 0}));
  engine::GameObject* part = copy->Find("Part");
  game_.Seconds(0.5f);
  EXPECT_GT(part->transform.localPosition.y, 0.0f);
  game_.Seconds(0.5f + 2 * kFrame);
  // Done: out of sight, kept for the next score, which shows it afresh.
  ASSERT_TRUE(ref);
  EXPECT_FALSE(copy->activeSelf());
  // The child count stays at 1 because the hidden copy is used again, which also keeps the part
  // and texts pointers valid.
  manager->ShowScore(128, {-4, 0, 0});
  ASSERT_EQ(root->childCount(), 1);
  EXPECT_TRUE(copy->activeSelf());
  EXPECT_EQ(copy->transform.localPosition, (engine::Vec3{-4, 280, 0}));
  // The earlier run left the part raised and the text faded, so reuse must reset both.
  EXPECT_EQ(part->transform.localPosition, (engine::Vec3{0, 0, 0}));
  for (const engine::Text* text : texts) {
    EXPECT_EQ(text->text(), "+128");
    EXPECT_GT(text->color().a, 0.5f);
  }
  // Two at once: a second copy.
  manager->ShowScore(8, {0, 0, 0});
  // The copy showing +128 is still in use, so it cannot be taken for this score.
  EXPECT_EQ(root->childCount(), 2);
}

TEST_F(FeedbackTest, MergeBurstRejectsNumbersOutsideTheTable) {
  EffectManager* effects = EffectManager::Instance();
  effects->m_Effect = BuildEffectTemplate();
  // One number from below the table and one above it. 16384 is twice the 8192 that the next test
  // plays.
  for (int num : {1, 16384}) {
    effects->PlayEffect({0, 0, 0}, num);
    EXPECT_TRUE(Logged("EffectManager.PlayEffect error param num " + std::to_string(num)));
  }
  // A valid number with a template that has no particle child reaches the second error instead.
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
  auto startColour = [](const engine::GameObject& burst) {
    return burst.GetChild(0)->GetComponent<engine::ParticleSystem>()->main.startColor;
  };
  // Read before any burst, to prove later that the copies were coloured and not the template they
  // come from.
  const engine::Color loaded = startColour(*effects->m_Effect);
  int made = 0;
  for (const Case& c : {Case{SkinType::unkown, 4, "#ffffff"}, Case{SkinType::Wooden, 2048, "#FF3CA1FF"},
                        Case{SkinType::DAY, 8, "#2b9fad"}, Case{SkinType::NEON, 8192, "#00fffc"}}) {
    GameDataManager::Instance()->m_UseSkinType = c.skin;
    effects->PlayEffect({5, 6, 0}, c.num);
    engine::Color expected;
    ASSERT_TRUE(engine::Color::FromHex(c.hex, expected));
    // No frame runs inside this loop, so no burst can end and be reused, and each pass adds a
    // child.
    ASSERT_EQ(root->childCount(), ++made);
    EXPECT_EQ(startColour(*root->GetChild(made - 1)), expected) << c.hex;
  }
  // The template stays as loaded.
  EXPECT_EQ(startColour(*effects->m_Effect), loaded);
  EXPECT_EQ(root->GetChild(0)->transform.localPosition, (engine::Vec3{5, 6, 0}));
  // Each copy bursts its sparks in the colour it was made with.
  game_.Frames(1);
  // Child 1 is the second burst, made with the Wooden skin. Later bursts used other skins and must
  // not have changed its colour.
  auto* sparks = root->GetChild(1)->GetChild(0)->GetComponent<engine::ParticleSystem>();
  ASSERT_GT(sparks->particleCount(), 0);
  engine::Color wooden;
  ASSERT_TRUE(engine::Color::FromHex("#FF3CA1FF", wooden));
  EXPECT_EQ(sparks->particles()[0].startColor, wooden);
  engine::GameObject* first = root->GetChild(0);
  // With the single frame above this reaches about 1.93 s, just short of the two-second life.
  game_.Seconds(1.9f);
  EXPECT_TRUE(first->activeSelf());
  // Brings the total to about 2.1 s, past the end.
  game_.Seconds(0.1f + 2 * kFrame);
  EXPECT_FALSE(first->activeSelf());
  // The next burst shows an ended copy again, in its own colour, its ring as at the start.
  GameDataManager::Instance()->m_UseSkinType = SkinType::DAY;
  effects->PlayEffect({7, 8, 0}, 8);
  // The four bursts were made together and have ended together, so one of them is shown again and
  // no fifth is built.
  ASSERT_EQ(root->childCount(), 4);
  engine::GameObject* again = nullptr;
  // Which copy gets reused is left open, so the test looks for the active one.
  for (int i = 0; i < root->childCount(); ++i)
    if (root->GetChild(i)->activeSelf()) again = root->GetChild(i);
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(again->transform.localPosition, (engine::Vec3{7, 8, 0}));
  engine::Color day;
  ASSERT_TRUE(engine::Color::FromHex("#2b9fad", day));
  EXPECT_EQ(again->GetChild(0)->GetComponent<engine::ParticleSystem>()->main.startColor, day);
  // Checked before another frame runs, so these are the starting values the reuse restored, not
  // values already animated.
  EXPECT_EQ(again->GetChild(1)->transform.localScale, engine::Vec3::one());
  EXPECT_FLOAT_EQ(again->GetChild(1)->GetComponent<engine::Image>()->color().a, EffectManager::kFlashAlpha);
  game_.Frames(1);
  // A used particle system must emit again after its copy is brought back.
  EXPECT_GT(again->GetChild(0)->GetComponent<engine::ParticleSystem>()->particleCount(), 0);
}

TEST_F(FeedbackTest, ShakeReturnsToItsRestingPlace) {
  engine::GameObject* camera = engine::CreateObject("Shake");
  camera->transform.localPosition = {3, 4, 0};
  ShakeManager* shake = camera->AddComponent<ShakeManager>();
  shake->m_ShakeTime = 0.3f;
  shake->DoShake();
  // Halfway through the 0.3 s the object must be off its place, otherwise the final check would
  // pass without any shaking.
  game_.Seconds(0.15f);
  EXPECT_NE(camera->transform.localPosition, (engine::Vec3{3, 4, 0}));
  game_.Seconds(0.15f + 2 * kFrame);
  // The resting place is wherever the object stood when the shake began, not the origin.
  EXPECT_EQ(camera->transform.localPosition, (engine::Vec3{3, 4, 0}));
}

class PulseTest : public FeedbackTest {
 protected:
  void SetUp() override {
    // The base fixture goes first because it sets the 30 frames per second that the frame counts
    // in these tests rely on.
    FeedbackTest::SetUp();
    engine::GameObject* obj = engine::CreateObject("Prompt");
    pulse_ = obj->AddComponent<TextTweener>();
    pulse_->m_MinValue = 0.9f;
    pulse_->m_MaxValue = 1.1f;
    pulse_->m_ChangeValue = 0.02f;
  }
  // Frames in which the scale changed.
  int ChangingFrames(int frames) {
    // Steps the game itself, so successive calls continue along one timeline.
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
  // One frame short of the 30 that make up the delay.
  EXPECT_EQ(ChangingFrames(29), 0);       // waiting out the 1 s delay
  // 5 s at 30 frames per second is 150 changing frames. The other 50 or so are the last of the
  // delay and the rest after the end, with one frame of tolerance for rounding.
  EXPECT_NEAR(ChangingFrames(200), 150, 1);  // 5 s of pulsing, then it ends
  EXPECT_EQ(ChangingFrames(30), 0);
  // Running out of time ends the movement but leaves this flag set.
  EXPECT_TRUE(pulse_->m_Play);
}

TEST_F(PulseTest, EndlessPulseBouncesBetweenItsBounds) {
  // A time of -1 means no end. The 300 frames below cover ten seconds.
  pulse_->Show(-1.0f, 0.0f);
  // Both start outside the reachable range, so the first frame replaces them.
  float low = 10.0f;
  float high = 0.0f;
  for (int i = 0; i < 300; ++i) {
    game_.Frames(1);
    low = std::min(low, pulse_->gameObject()->transform.localScale.x);
    high = std::max(high, pulse_->gameObject()->transform.localScale.x);
  }
  // The scale turns round after passing a bound, so it can overshoot by one step of 0.02: 0.9
  // becomes 0.88 and 1.1 becomes 1.12.
  EXPECT_NEAR(low, 0.88f, 0.03f);
  EXPECT_NEAR(high, 1.12f, 0.03f);
  pulse_->Stop();
  EXPECT_EQ(ChangingFrames(10), 0);
  // Stop freezes the scale but Init is what hides the object.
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
  // Puts the hand and its highlight out of sight until Show and Play are called.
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
    // The highlight follows the finger's size frame by frame, lit while the scale is above 1. The
    // two flags make sure the run saw both states, since the comparison alone would also hold for
    // a hand that never moved.
    EXPECT_EQ(margin->activeSelf(), finger->transform.localScale.x > 1.0f);
  }
  EXPECT_TRUE(marginSeenOn);
  EXPECT_TRUE(marginSeenOff);
  // The highlight must go out wherever in the bounce the stop falls.
  course->Stop();
  EXPECT_FALSE(margin->activeSelf());
}

}  // namespace

// ---- self-running components and the curve functions --------------------------------------

namespace {

TEST(FeedbackWidgets, LetterSpacingMovesEachLetterByItsIndex) {
  testing_support::HeadlessGame game;
  auto* spacing = engine::CreateObject("Text")->AddComponent<TextSpacing>();
  spacing->_textSpacing = 10.0f;
  // Three letters: 18 stream vertices, 12 quad vertices, all at x 0.
  std::vector<engine::Vec3> stream(18), quads(12);
  // A letter takes six stream vertices, as two triangles, and four quad vertices. Stream vertex 12
  // and quad vertex 8 both belong to letter 2, so both move by 2 x 10.
  spacing->ModifyMesh(stream, quads, 18);
  EXPECT_EQ(stream[0].x, 0.0f);
  EXPECT_EQ(stream[6].x, 10.0f);
  EXPECT_EQ(stream[12].x, 20.0f);
  EXPECT_EQ(quads[8].x, 20.0f);   // letter 2, corner 0
  EXPECT_EQ(quads[11].x, 20.0f);  // letter 2, corner 3 (stream position 4)
  EXPECT_EQ(quads[3].x, 0.0f);    // the first letter stays
  // One letter: nothing changes.
  std::vector<engine::Vec3> one(6), oneQuad(4);
  spacing->ModifyMesh(one, oneQuad, 6);
  for (const engine::Vec3& v : one) EXPECT_EQ(v.x, 0.0f);
}

TEST(FeedbackWidgets, ScreenAdaptShrinksOnlyTallerParents) {
  // At 2272 the child is halved, which equals 1136 units of height, while at 1140 it keeps its
  // full size. Each height gets its own game, destroyed before the next starts.
  for (const auto& [height, scale] : {std::pair{1140.0f, 1.0f}, std::pair{2272.0f, 0.5f}}) {
    testing_support::HeadlessGame game;
    engine::GameObject* parent = engine::CreateObject("Parent");
    parent->transform.sizeDelta = {640.0f, height};
    engine::GameObject* mine = engine::CreateObject("Mine", parent);
    auto* adapt = parent->AddComponent<ScreenAdapt>();
    adapt->m_Parent = parent;
    adapt->m_Mine = mine;
    game.Frames(1);
    EXPECT_FLOAT_EQ(mine->transform.localScale.x, scale) << height;
  }
}

TEST(FeedbackWidgets, FrameRateShowsWholeFramesPerSecond) {
  testing_support::HeadlessGame game;
  auto* text = engine::CreateObject("Fps")->AddComponent<engine::Text>();
  auto* fps = text->gameObject()->AddComponent<FpsDisplay>();
  fps->text = text;
  // Pretends the last update was at 10.0 s, so the times passed to Count decide the result without
  // waiting on a clock.
  fps->lastInterval = 10.0;
  for (int i = 0; i < 15; ++i) fps->Count(10.1);
  EXPECT_EQ(text->text(), "");
  // The sixteenth count: 16 frames over 0.533 s is 30.02, shown as 30. The fifteen before it came
  // just 0.1 s in, too early to update the text.
  fps->Count(10.533);
  EXPECT_EQ(text->text(), "FPS：30");
  EXPECT_EQ(fps->frames, 0);
}

TEST(FeedbackWidgets, PulsingScaleRunsWhileActive) {
  testing_support::HeadlessGame game;
  engine::GameObject* obj = engine::CreateObject("Pulse");
  obj->transform.localScale = {3, 3, 3};
  obj->AddComponent<ScaleTweener>();
  // Adding the component already replaces the scale of 3, before any frame runs.
  EXPECT_EQ(obj->transform.localScale, engine::Vec3::one());
  // One full pulse takes a second, up to 1.2 in the first half and back to 1 in the second.
  game.Seconds(0.5f);
  EXPECT_NEAR(obj->transform.localScale.x, 1.2f, 0.01f);
  game.Seconds(0.5f);
  EXPECT_NEAR(obj->transform.localScale.x, 1.0f, 0.01f);
  obj->SetActive(false);
  // Deactivating must end the tween at once, as no frame is stepped in between.
  EXPECT_FALSE(engine::DOTween::IsTweening(obj));
}

TEST(FeedbackWidgets, CurvePoints) {
  using engine::Vec3;
  const Vec3 a{0, 0, 0}, b{10, 20, 0}, c{20, 0, 0}, d{30, 20, 0};
  EXPECT_EQ(BezierUtils::CalculateCubicBezierPoint(0.0f, a, b, c, d), a);
  EXPECT_EQ(BezierUtils::CalculateCubicBezierPoint(1.0f, a, b, c, d), d);
  // With three points the curve is quadratic: a quarter of a, half of b and a quarter of c give x
  // 5 + 5 and y 10.
  EXPECT_EQ(BezierUtils::CalculateCubicBezierPoint(0.5f, a, b, c), (Vec3{10, 10, 0}));
  // The four samples leave out the start and finish on the end point, so lists laid end to end do
  // not repeat the joint.
  const std::vector<Vec3> list = BezierUtils::GetBeizerList(a, b, c, 4);
  ASSERT_EQ(list.size(), 4u);
  EXPECT_EQ(list.back(), c);
  EXPECT_NE(list.front(), a);
  const std::vector<Vec3> arch = BezierUtils::ArchimedesCurve({0, 0, 5}, 3, 2.0f);
  ASSERT_EQ(arch.size(), 3u);
  EXPECT_EQ(arch[0], (Vec3{0, 0, 5}));
  // Index 2 has a radius of 2 x 2.0 and an angle of 0.2 radians, or 0.1 per index, so x is about
  // 3.92.
  EXPECT_NEAR(arch[2].x, 4.0f * std::cos(0.2f * 3.14159265f), 1e-4f);
  const std::vector<Vec3> spiral = BezierUtils::GenerateArchimedeanSpirals(4, {1, 1, 0}, 1.0f, 0.0f, 1.0f);
  ASSERT_EQ(spiral.size(), 4u);
  EXPECT_NEAR(spiral.back().x, 1.0f + 2.0f * 3.14159265f, 1e-3f);  // theta 2 pi, radius 2 pi
  // A count of zero gives an empty list.
  EXPECT_EQ(BezierUtils::GenerateLogarithmicSpirals(0, {}, 1.0f, 1.0f, 0.1f).size(), 0u);
}

}  // namespace
