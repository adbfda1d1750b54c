// engine/core/runtime: the frame loop, time, random numbers, scenes and the screen.
//
// One Runtime exists while the game runs (tests make their own); Runtime::Current() finds it.
//
// A frame (Runtime::Step):
//   1. input is sampled                  (Phase::Input hooks: backend events, input scripts)
//   2. time advances                     (fixed frame time headless, the real one in a window)
//   3. FixedUpdate for each elapsed 0.02 s step, then routines waiting for FixedStep()
//   4. pending Start()s
//   5. Phase::PreUpdate hooks (main-thread dispatcher), then Update() in creation order
//   6. routines waiting for a frame, a time or a condition
//   7. Phase::Tweens hooks
//   8. LateUpdate()
//   9. Phase::Draw hooks
//  10. routines waiting for EndOfFrame(), then Phase::EndOfFrame hooks (screen capture)
//  11. deferred destroys; a requested scene load
//  12. Phase::Commit hooks (the preference store writes the frame's changes)
// FixedUpdate, Update and LateUpdate reach only started components, so a component created
// in one frame first runs in the next. Nothing is freed during a pass: LoadSceneNow called
// from inside one is carried out at the end of the frame.
//
//   engine::Time::deltaTime(), unscaledDeltaTime(), time(), unscaledTime(),
//   realtimeSinceStartup(), fixedDeltaTime(), timeScale(), SetTimeScale(s), frameCount()
//   engine::Application::targetFrameRate(), SetTargetFrameRate(n), Quit(), isQuitting()
//   engine::Random::Range(min, maxExclusive) (ints), Range(min, max) (floats), value(), InitState(seed)
//   engine::SceneManager::Register(path, builder), LoadScene(path) (deferred), LoadSceneNow(path),
//   activeScene()   (an unknown path is logged as an error and changes nothing)
//   engine::Screen::width(), height()  (pixels of the window or offscreen surface)
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/screen_size.h"

namespace engine {

class Input;

struct RuntimeOptions {
  bool headless = true;
  float fixedFrameTime = 1.0f / 60.0f;  // headless frame time when no target frame rate is set
  std::uint64_t seed = 0;               // 0 = seed from the clock
  int screenWidth = kDefaultScreenWidth;
  int screenHeight = kDefaultScreenHeight;
};

enum class Phase { Input, PreUpdate, Tweens, Draw, EndOfFrame, Commit };

class Runtime {
 public:
  explicit Runtime(RuntimeOptions options = {});
  Runtime(const Runtime&) = delete;
  Runtime& operator=(const Runtime&) = delete;
  ~Runtime();  // destroys every object (OnDisable, OnDestroy) and runs the Commit hooks once more

  static Runtime* Current();

  // Runs one frame. realDelta is the measured frame time in a window; headless runs ignore it
  // and use the fixed frame time (1 / target frame rate, or options.fixedFrameTime).
  void Step(float realDelta = 0.0f);
  // Runs frames until Quit() or the predicate says stop; headless helper for tests. After a
  // Quit() they deliver the quit notices (NotifyQuit). RunSeconds counts unscaled time.
  void RunFrames(int count);
  void RunSeconds(float gameSeconds);
  void RunUntil(const std::function<bool()>& done, int maxFrames = 100000);

  // Facilities hook themselves into the frame; lower order runs first within a phase.
  int AddHook(Phase phase, std::function<void()> fn, int order = 0);
  void RemoveHook(int id);

  // Broadcast application notices to every live component.
  void NotifyPause(bool paused);
  void NotifyFocus(bool focused);
  void NotifyQuit();  // OnApplicationQuit, once
  // Destroys every object now, survivors included (OnDisable, OnDestroy); for shutting down.
  void DestroyAllObjects() { DestroyAllRoots(false); }

  void RequestQuit() { quitRequested_ = true; }
  bool quitRequested() const { return quitRequested_; }

  const RuntimeOptions& options() const { return options_; }
  Input& input() { return *input_; }
  std::mt19937_64& rng() { return rng_; }
  float frameDelta() const;  // headless frame time
  // Unscaled time the frame being run will reach (set before the Input hooks run).
  double upcomingTime() const { return upcomingTime_; }

  // Screen size in pixels; set by the backend.
  void SetScreenSize(int w, int h) { screenW_ = w; screenH_ = h; }
  int screenWidth() const { return screenW_; }
  int screenHeight() const { return screenH_; }

  // --- time state (read through engine::Time) ---
  float deltaTime = 0.0f;
  float unscaledDeltaTime = 0.0f;
  double time = 0.0;
  double unscaledTime = 0.0;
  double realtimeSinceStartup = 0.0;
  double fixedTime = 0.0;
  float timeScale = 1.0f;
  int frameCount = 0;
  int targetFrameRate = -1;
  bool quitting = false;  // OnApplicationQuit has been delivered

  // --- used by object.cpp and routine.cpp ---
  void RegisterObject(const std::shared_ptr<GameObject>& root);  // a new root in the scene
  void UnregisterRoot(GameObject* obj);
  void RegisterComponent(Component* c);
  void QueueStart(Component* c);  // Start() before its first Update
  void ScheduleDestroy(GameObject* obj);
  void ScheduleDestroy(Component* c);
  std::vector<GameObject*> Roots() const;
  const std::vector<std::shared_ptr<GameObject>>& roots() const { return roots_; }
  std::uint64_t NextObjectId() { return ++lastObjectId_; }
  void TrackRunner(RoutineRunner* runner);
  void UntrackRunner(RoutineRunner* runner);
  std::uint64_t routinePass() const { return routinePass_; }
  // True inside a pass over components, hooks or routines: objects are not freed then.
  bool busy() const { return busy_ > 0; }
  struct BusyScope {
    explicit BusyScope(Runtime& r) : rt(r) { ++rt.busy_; }
    ~BusyScope() { --rt.busy_; }
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;
    Runtime& rt;
  };

  // --- scenes (read through engine::SceneManager) ---
  void LoadPendingSceneNow();  // carries out a requested load now (outside frame passes)
  std::map<std::string, std::function<void()>> sceneBuilders;
  std::string activeScene;
  std::string pendingScene;
  bool scenePending = false;

 private:
  void RunFixedSteps();
  void RunPendingStarts();
  // The component passes, each over its own list: the components that may have the callback.
  // A component is listed at registration unless known to lack it, and dropped when its base
  // version runs (Component::noPasses_) or when it is unregistered.
  static constexpr std::size_t kUpdatePass = 0, kLateUpdatePass = 1, kFixedUpdatePass = 2, kPasses = 3;
  static constexpr std::uint8_t PassBit(std::size_t pass) { return static_cast<std::uint8_t>(1u << pass); }
  template <class F>
  void ForEachLiveComponent(std::size_t pass, F&& fn);
  void UnlistComponent(Component* c);  // out of the component list and the pass lists
  // Every awoken component on an active object (enabled or not): application notices.
  template <class F>
  void ForEachAwakeComponent(F&& fn);
  void CarryOutDestroys();
  void CarryOutSceneLoad();
  void DestroyNow(GameObject* obj);
  void RunHooks(Phase phase);
  void ResumeRoutines(int kind);
  void Compact();
  void DestroyAllRoots(bool keepSurvivors);
  void DestroyComponentNow(Component* c);

  RuntimeOptions options_;
  std::unique_ptr<Input> input_;
  std::mt19937_64 rng_;
  int screenW_ = kDefaultScreenWidth;
  int screenH_ = kDefaultScreenHeight;
  bool quitRequested_ = false;
  std::uint64_t lastObjectId_ = 0;
  std::uint64_t lastComponentOrder_ = 0;

  std::vector<std::shared_ptr<GameObject>> roots_;
  std::vector<Component*> components_;   // creation order; nullptr = removed, compacted later
  std::array<std::vector<Component*>, kPasses> passLists_;  // the same, per pass
  bool componentHoles_ = false;  // a nullptr in components_
  bool passHoles_ = false;       // a nullptr in a pass list
  bool runnerHoles_ = false;     // a nullptr in runners_
  std::vector<std::weak_ptr<Component>> pendingStart_;
  std::vector<std::weak_ptr<Component>> starting_;  // being started
  std::vector<std::weak_ptr<GameObject>> destroyObjects_;
  std::vector<std::weak_ptr<Component>> destroyComponents_;
  std::vector<std::weak_ptr<GameObject>> destroyingObjects_;    // being carried out
  std::vector<std::weak_ptr<Component>> destroyingComponents_;
  std::vector<std::shared_ptr<GameObject>> destroyTree_;         // DestroyNow's scratch
  int destroyDepth_ = 0;
  std::vector<RoutineRunner*> runners_;  // nullptr = removed
  struct Hook {
    int id = 0;
    Phase phase = Phase::Input;
    int order = 0;
    bool dead = false;
    std::function<void()> fn;
  };
  static constexpr std::size_t kPhases = 6;
  void InsertHook(Hook hook);
  // Per phase, by order. During a pass removed hooks are only marked dead and new ones wait in
  // addedHooks_; both are settled when the last pass ends.
  std::array<std::vector<Hook>, kPhases> hooks_;
  std::vector<Hook> addedHooks_;
  int hookPasses_ = 0;
  int lastHookId_ = 0;
  int busy_ = 0;
  bool stepping_ = false;
  std::uint64_t routinePass_ = 0;
  double upcomingTime_ = 0.0;
  double realStart_ = 0.0;  // steady clock at construction, seconds
};

namespace Time {
float deltaTime();
float unscaledDeltaTime();
float time();
float unscaledTime();
float realtimeSinceStartup();
float fixedDeltaTime();  // 0.02
float timeScale();
void SetTimeScale(float scale);
int frameCount();
}  // namespace Time

namespace Application {
int targetFrameRate();
void SetTargetFrameRate(int fps);
void Quit();          // ends the run after this frame (application-quit notices run)
bool isQuitting();
}  // namespace Application

namespace Random {
void InitState(std::uint64_t seed);
int Range(int minInclusive, int maxExclusive);    // min when max <= min
float Range(float minInclusive, float maxInclusive);
float value();                                     // 0..1 inclusive
}  // namespace Random

namespace SceneManager {
void Register(const std::string& path, std::function<void()> builder);
void LoadScene(const std::string& path);     // carried out at the end of the frame
void LoadSceneNow(const std::string& path);  // for start-up and tests: now
const std::string& activeScene();
}  // namespace SceneManager

namespace Screen {
int width();
int height();
}  // namespace Screen

}  // namespace engine
