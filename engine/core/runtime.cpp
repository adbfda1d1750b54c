/*
 * Drives the game frame by frame: Step advances the clocks, then calls components, waiting
 * routines and phase hooks in a fixed order, and leaves queued destroys and scene loads to the end
 * of the frame. Passes over components and routines walk lists of raw pointers by index. A removal
 * there only leaves a null entry, and Compact later closes the gaps and renumbers the stored
 * slots, once no pass is running. The queues for starts and destroys hold weak handles, which may
 * expire before their turn. The namespaces at the end forward to the current runtime and return
 * defaults when there is none.
 */
#include "engine/core/runtime.h"

#include <algorithm>
#include <chrono>

#include "engine/core/guarded_call.h"
#include "engine/core/routine.h"
#include "engine/core/snapshot.h"
#include "engine/input/input.h"
#include "engine/log/log.h"

namespace engine {
namespace {

Runtime* g_current = nullptr;

constexpr double kFixedStep = 0.02;
// At most a third of a second of fixed steps per frame; the rest of a longer stall is dropped.
constexpr int kMaxFixedSteps = 17;
// With a time scale of 1 this keeps a window frame within the step cap: 1/3 s plus a remainder
// below 0.02 s is under 0.36 s, so 17 steps are enough.
constexpr float kMaxWindowFrame = 1.0f / 3.0f;
// Bounds the rounds of destroys that OnDestroy handlers may cause within one frame.
constexpr int kMaxDestroyRounds = 16;

// The steady clock does not follow changes to the system time. Its zero point is arbitrary, so
// only differences such as the one from realStart_ mean anything.
double SteadySeconds() {
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}

std::uint64_t ClockSeed() {
  return static_cast<std::uint64_t>(std::chrono::high_resolution_clock::now().time_since_epoch().count());
}

}  // namespace

Runtime::Runtime(RuntimeOptions options)
    : options_(options),
      input_(std::make_unique<Input>()),
      rng_(options.seed != 0 ? options.seed : ClockSeed()),
      screenW_(options.screenWidth),
      screenH_(options.screenHeight),
      realStart_(SteadySeconds()) {
  if (g_current) Log::Warning("Runtime: a second runtime replaces the current one");
  // Set last, once the members exist, because the facades reach the runtime through this pointer.
  g_current = this;
}

Runtime::~Runtime() {
  // DestroyAllRoots already repeats for roots that handlers create; this outer loop gives stubborn
  // ones more rounds. The runtime is still the current one here, so OnDestroy handlers can use the
  // facades.
  for (int round = 0; round < kMaxDestroyRounds && !roots_.empty(); ++round) DestroyAllRoots(false);
  roots_.clear();
  destroyObjects_.clear();
  destroyComponents_.clear();
  pendingStart_.clear();
  // After the destroys, so that the hooks also see what the OnDestroy handlers changed.
  RunHooks(Phase::Commit);
  for (RoutineRunner* r : runners_)
    if (r) r->Detach();
  runners_.clear();
  // A newer runtime may have taken over the pointer, and it must stay current when the older one
  // goes.
  if (g_current == this) g_current = nullptr;
}

Runtime* Runtime::Current() { return g_current; }

float Runtime::frameDelta() const {
  // A rate of 30 gives 1/30 s. Zero or a negative rate, such as the default -1, falls through to
  // the configured frame time, and that to 1/60 s if it is not positive.
  if (targetFrameRate > 0) return 1.0f / static_cast<float>(targetFrameRate);
  return options_.fixedFrameTime > 0.0f ? options_.fixedFrameTime : 1.0f / 60.0f;
}

// ---------------------------------------------------------------- the frame

void Runtime::Step(float realDelta) {
  // The passes share scratch lists such as starting_, and a nested frame would swap them while
  // they are being walked.
  if (stepping_) {
    Log::Error("Runtime::Step called from inside a frame; ignored");
    return;
  }
  stepping_ = true;
  // A negative measured time becomes 0, so the clocks cannot run backwards.
  const float dt = options_.headless ? frameDelta() : std::clamp(realDelta, 0.0f, kMaxWindowFrame);
  upcomingTime_ = unscaledTime + dt;

  // 1. input
  RunHooks(Phase::Input);
  input_->Sample();

  // 2. time
  ++frameCount;
  unscaledDeltaTime = dt;
  // The scale is read after the Input hooks, so a change made there already counts for this frame.
  // At 0.5 a frame of 0.02 s adds 0.01 s to time and 0.02 s to unscaledTime.
  deltaTime = dt * timeScale;
  time += deltaTime;
  unscaledTime += dt;
  // Headless it grows by the same step as unscaledTime, so it does not depend on the speed of the
  // machine. In a window it is read from the clock, so a stall counts in full although dt is
  // clamped.
  realtimeSinceStartup = options_.headless ? realtimeSinceStartup + dt : SteadySeconds() - realStart_;

  // 3. fixed steps, 4. starts
  RunFixedSteps();
  // Before the Update pass, which skips components that have not started. A start queued by an
  // input hook or a fixed step is therefore handled in this same frame.
  RunPendingStarts();

  // 5. update
  RunHooks(Phase::PreUpdate);
  ForEachLiveComponent(kUpdatePass, [](Component* c) { c->Update(); });

  // 6. frame, time and condition waits, 7. tweens, 8. late update, 9. draw
  ResumeRoutines(static_cast<int>(WaitKind::NextFrame));
  RunHooks(Phase::Tweens);
  ForEachLiveComponent(kLateUpdatePass, [](Component* c) { c->LateUpdate(); });
  RunHooks(Phase::Draw);

  // 10. end of frame
  ResumeRoutines(static_cast<int>(WaitKind::EndOfFrame));
  RunHooks(Phase::EndOfFrame);

  // 11. destroys and scene load, 12. commit
  CarryOutDestroys();
  // Follows the queued destroys, so those are finished before the old scene is cleared and the
  // builder runs.
  CarryOutSceneLoad();
  Compact();
  // Last, so the hooks also see changes made by OnDestroy handlers and by the scene builder.
  RunHooks(Phase::Commit);
  stepping_ = false;
}

void Runtime::RunFrames(int count) {
  // The quit flag is tested between frames, so the frame in which Quit() is called still runs to
  // its end.
  for (int i = 0; i < count && !quitRequested_; ++i) Step();
  if (quitRequested_) NotifyQuit();
}

void Runtime::RunSeconds(float gameSeconds) {
  // The small tolerance in the loop absorbs rounding. At 50 frames per second the float step is
  // slightly below 0.02, so 50 frames add up to just under 1 s, and without it RunSeconds(1) would
  // run a 51st frame.
  const double end = unscaledTime + gameSeconds;
  while (unscaledTime + 1e-6 < end && !quitRequested_) Step();
  if (quitRequested_) NotifyQuit();
}

void Runtime::RunUntil(const std::function<bool()>& done, int maxFrames) {
  // The predicate is asked before each frame, so no frame runs if it already holds. Reaching
  // maxFrames ends the loop without any notice to the caller.
  for (int i = 0; i < maxFrames && !quitRequested_ && !done(); ++i) Step();
  if (quitRequested_) NotifyQuit();
}

void Runtime::RunFixedSteps() {
  // Saved because code run in a fixed step must read 0.02 as deltaTime, while Update later needs
  // the frame's own value back.
  const float frameDeltaTime = deltaTime;
  int steps = 0;
  // What is left of the time carries over to later frames. At 1/60 s per frame, the first frame
  // reaches 0.0167 and runs no step, and the next five run one each: 5 steps in 6 frames, or 0.1
  // s.
  while (fixedTime + kFixedStep <= time + 1e-7) {
    if (steps == kMaxFixedSteps) {
      // Jumping to the present drops the backlog; otherwise it would burden the following frames
      // too. A first frame of 1 s runs 17 steps up to 0.34, then skips the remaining 0.66 s.
      fixedTime = time;
      break;
    }
    fixedTime += kFixedStep;
    ++steps;
    deltaTime = static_cast<float>(kFixedStep);
    ForEachLiveComponent(kFixedUpdatePass, [](Component* c) { c->FixedUpdate(); });
    ResumeRoutines(static_cast<int>(WaitKind::FixedStep));
  }
  deltaTime = frameDeltaTime;
}

void Runtime::RunPendingStarts() {
  BusyScope busy(*this);
  // Swapped with the list that collects new requests: both keep their capacity.
  std::vector<std::weak_ptr<Component>>& due = starting_;
  due.swap(pendingStart_);
  // A start requested by one of these Start() calls goes to pendingStart_, not to this list, and
  // waits for the next frame.
  for (const auto& weak : due) {
    std::shared_ptr<Component> c = weak.lock();
    // The same component can be queued more than once, for example when it is enabled again before
    // starting; started_ lets only the first entry through.
    if (!c || c->started_ || !c->registered_ || c->destroyed_ || !c->owner_ || c->owner_->destroyed_) continue;
    if (!c->isActiveAndEnabled()) continue;  // queued again by its next OnEnable
    // Set before the call, so a failing Start() is not tried again.
    c->started_ = true;
    GuardedCall([&] { c->Start(); });
  }
  due.clear();
}

template <class F>
void Runtime::ForEachLiveComponent(std::size_t pass, F&& fn) {
  BusyScope busy(*this);
  std::vector<Component*>& list = passLists_[pass];
  const std::uint8_t without = PassBit(pass);
  // Components registered during the pass join the next one.
  const std::size_t n = list.size();
  // Walked by index because a callback may register components, and the growing vector would
  // invalidate iterators.
  for (std::size_t i = 0; i < n; ++i) {
    Component* c = list[i];
    // Tested just before each call, since a callback earlier in the same pass may have disabled or
    // destroyed this component.
    if (!c || !c->started_ || c->destroyed_ || !c->enabled_ || !c->owner_ || c->owner_->destroyed_) continue;
    if (!c->owner_->activeInHierarchy()) continue;
    GuardedCall([&] { fn(c); });
    // Its base version ran: it has no callback of its own for this pass.
    if ((c->noPasses_ & without) != 0 && list[i] == c) {
      // Erasing here would shift the later entries under the loop and make their stored slots
      // wrong.
      list[i] = nullptr;
      passHoles_ = true;
    }
  }
}

void Runtime::ResumeRoutines(int kind) {
  BusyScope busy(*this);
  // Each call gets its own number, even for the same kind of wait, so a runner can tell one pass
  // from another. Several fixed steps in one frame count as several passes.
  const std::uint64_t pass = ++routinePass_;
  // Runners tracked while others resume lie beyond this count and wait for the next pass.
  const std::size_t n = runners_.size();
  for (std::size_t i = 0; i < n; ++i)
    if (RoutineRunner* r = runners_[i]) r->Resume(static_cast<WaitKind>(kind), pass);
}

// ---------------------------------------------------------------- hooks

int Runtime::AddHook(Phase phase, std::function<void()> fn, int order) {
  Hook hook;
  // Ids start at 1 and are not reused, so removing an old id cannot hit a newer hook.
  hook.id = ++lastHookId_;
  hook.phase = phase;
  hook.order = order;
  hook.fn = std::move(fn);
  // Read before the hook is moved away below.
  const int id = hook.id;
  // Added during a pass: it joins its phase when the pass is over, so it first runs at the
  // phase's next pass.
  if (hookPasses_ > 0) addedHooks_.push_back(std::move(hook));
  else InsertHook(std::move(hook));
  return id;
}

void Runtime::InsertHook(Hook hook) {
  auto& list = hooks_[static_cast<std::size_t>(hook.phase)];
  // After the hooks of the same order: those added first run first.
  auto at = std::upper_bound(list.begin(), list.end(), hook.order,
                             [](int order, const Hook& h) { return order < h.order; });
  // With orders 0, 0, 5 in the list, a new hook of order 0 goes to index 2, behind its equals and
  // before the 5.
  list.insert(at, std::move(hook));
}

// An id that is not found is ignored, so removing a hook twice does no harm.
void Runtime::RemoveHook(int id) {
  // No pass walks this waiting list, so an entry can be erased from it at once.
  for (auto it = addedHooks_.begin(); it != addedHooks_.end(); ++it) {
    if (it->id == id) {
      addedHooks_.erase(it);
      return;
    }
  }
  for (auto& list : hooks_) {
    for (auto it = list.begin(); it != list.end(); ++it) {
      if (it->id != id) continue;
      // During a pass it is only marked: the pass goes on over the list.
      if (hookPasses_ > 0) it->dead = true;
      else list.erase(it);
      return;
    }
  }
}

void Runtime::RunHooks(Phase phase) {
  BusyScope busy(*this);
  ++hookPasses_;
  auto& list = hooks_[static_cast<std::size_t>(phase)];
  for (std::size_t i = 0; i < list.size(); ++i) {
    // The reference stays valid while the hook runs, because additions and removals during a pass
    // do not move list entries.
    Hook& h = list[i];
    if (!h.dead && h.fn) GuardedCall([&] { h.fn(); });
  }
  // Only the outermost pass settles the changes; an outer one may still be walking a list.
  if (--hookPasses_ > 0) return;
  // All phases are swept, since a hook can remove one that belongs to another phase.
  for (auto& phaseHooks : hooks_)
    phaseHooks.erase(std::remove_if(phaseHooks.begin(), phaseHooks.end(), [](const Hook& h) { return h.dead; }),
                     phaseHooks.end());
  if (addedHooks_.empty()) return;
  std::vector<Hook> added;
  added.swap(addedHooks_);
  for (Hook& h : added) InsertHook(std::move(h));
}

// ---------------------------------------------------------------- application notices

template <class F>
void Runtime::ForEachAwakeComponent(F&& fn) {
  BusyScope busy(*this);
  const std::size_t n = components_.size();
  for (std::size_t i = 0; i < n; ++i) {
    Component* c = components_[i];
    // Unlike the frame passes, this asks for neither started_ nor enabled_, so a disabled
    // component still gets the notices.
    if (c && c->awoken_ && !c->destroyed_ && c->owner_ && c->owner_->activeInHierarchy())
      GuardedCall([&] { fn(c); });
  }
}

void Runtime::NotifyPause(bool paused) {
  ForEachAwakeComponent([paused](Component* c) { c->OnApplicationPause(paused); });
}

void Runtime::NotifyFocus(bool focused) {
  ForEachAwakeComponent([focused](Component* c) { c->OnApplicationFocus(focused); });
}

void Runtime::NotifyQuit() {
  if (quitting) return;
  // Set before the broadcast, so a handler that leads back here does not start a second one.
  quitting = true;
  ForEachAwakeComponent([](Component* c) { c->OnApplicationQuit(); });
}

// ---------------------------------------------------------------- registration

void Runtime::RegisterObject(const std::shared_ptr<GameObject>& root) { roots_.push_back(root); }

void Runtime::UnregisterRoot(GameObject* obj) {
  for (auto it = roots_.begin(); it != roots_.end(); ++it) {
    // Erasing gives up the list's share of the object, which may be the last one. DestroyNow holds
    // its own handle for that reason.
    if (it->get() == obj) {
      roots_.erase(it);
      return;
    }
  }
}

void Runtime::RegisterComponent(Component* c) {
  // noPasses_ is tested with PassBit, so the component's flags must be the same bits: 1 for
  // Update, 2 for LateUpdate and 4 for FixedUpdate.
  static_assert(PassBit(kUpdatePass) == Component::kNoUpdate && PassBit(kLateUpdatePass) == Component::kNoLateUpdate &&
                PassBit(kFixedUpdatePass) == Component::kNoFixedUpdate && kPasses == std::tuple_size_v<decltype(c->passSlots_)>);
  c->order_ = ++lastComponentOrder_;
  // The slot is the component's index in the list, which lets UnlistComponent find it without a
  // search.
  c->slot_ = components_.size();
  c->registered_ = true;
  components_.push_back(c);
  for (std::size_t pass = 0; pass < kPasses; ++pass) {
    if ((c->noPasses_ & PassBit(pass)) != 0) continue;
    c->passSlots_[pass] = passLists_[pass].size();
    passLists_[pass].push_back(c);
  }
}

void Runtime::UnlistComponent(Component* c) {
  c->registered_ = false;
  if (c->slot_ < components_.size() && components_[c->slot_] == c) {
    components_[c->slot_] = nullptr;
    componentHoles_ = true;
  }
  for (std::size_t pass = 0; pass < kPasses; ++pass) {
    std::vector<Component*>& list = passLists_[pass];
    const std::size_t slot = c->passSlots_[pass];
    // The slot can be out of date: the component may never have joined this list, or was dropped
    // from it and Compact has moved others into its place. Comparing the pointer keeps another
    // component's entry from being cleared.
    if (slot < list.size() && list[slot] == c) {
      list[slot] = nullptr;
      passHoles_ = true;
    }
  }
}

void Runtime::QueueStart(Component* c) { pendingStart_.push_back(c->weak_from_this()); }

// The object is not marked here and may be queued twice. The second entry either fails to lock or
// is turned away by gone_ in DestroyNow.
void Runtime::ScheduleDestroy(GameObject* obj) { destroyObjects_.push_back(obj->weak_from_this()); }

void Runtime::ScheduleDestroy(Component* c) {
  if (c->destroyed_) return;
  // The mark takes effect at once: passes skip the component from now on, though its OnDestroy
  // waits for CarryOutDestroys. It also keeps a second request out of the queue.
  c->destroyed_ = true;
  c->StopRoutinesForOwner();
  destroyComponents_.push_back(c->weak_from_this());
}

// A copy, so DestroyAllRoots can walk it while DestroyNow erases from roots_. The pointers do not
// keep the objects alive.
std::vector<GameObject*> Runtime::Roots() const {
  std::vector<GameObject*> out;
  out.reserve(roots_.size());
  for (const auto& r : roots_) out.push_back(r.get());
  return out;
}

void Runtime::TrackRunner(RoutineRunner* runner) {
  runner->slot = runners_.size();
  // The list does not own the runner, so a runner has to be untracked before it is freed.
  runners_.push_back(runner);
}

void Runtime::UntrackRunner(RoutineRunner* runner) {
  if (runner->slot < runners_.size() && runners_[runner->slot] == runner) {
    runners_[runner->slot] = nullptr;
    runnerHoles_ = true;
  }
}

void Runtime::Compact() {
  // The hole flags stay set, so a later call does the work.
  if (busy()) return;
  if (componentHoles_) {
    componentHoles_ = false;
    // std::remove keeps the remaining entries in order, and with it the creation order in which
    // components are called.
    components_.erase(std::remove(components_.begin(), components_.end(), nullptr), components_.end());
    for (std::size_t i = 0; i < components_.size(); ++i) components_[i]->slot_ = i;
  }
  if (passHoles_) {
    passHoles_ = false;
    for (std::size_t pass = 0; pass < kPasses; ++pass) {
      std::vector<Component*>& list = passLists_[pass];
      list.erase(std::remove(list.begin(), list.end(), nullptr), list.end());
      for (std::size_t i = 0; i < list.size(); ++i) list[i]->passSlots_[pass] = i;
    }
  }
  if (runnerHoles_) {
    runnerHoles_ = false;
    runners_.erase(std::remove(runners_.begin(), runners_.end(), nullptr), runners_.end());
    for (std::size_t i = 0; i < runners_.size(); ++i) runners_[i]->slot = i;
  }
}

// ---------------------------------------------------------------- destroys

void Runtime::DestroyComponentNow(Component* c) {
  if (!c->registered_) return;
  // Erasing the component from its owner's list below may drop the last other handle, and c is in
  // use until then.
  std::shared_ptr<Component> keep = c->shared_from_this();
  c->destroyed_ = true;
  c->StopRoutinesForOwner();
  if (c->owner_ && c->owner_->activeInHierarchy()) c->DoDisable();
  if (c->awoken_) GuardedCall([&] { c->OnDestroy(); });
  // The handler may have had the component unlisted already, for example through
  // DestroyAllObjects.
  if (!c->registered_) return;
  UnlistComponent(c);
  if (GameObject* o = c->owner_) {
    auto& list = o->components_;
    list.erase(std::remove(list.begin(), list.end(), keep), list.end());
  }
}

namespace {
void CollectTree(const std::shared_ptr<GameObject>& obj, std::vector<std::shared_ptr<GameObject>>& out) {
  // Parents come before their children, so OnDestroy runs from the root of the tree downwards. The
  // shared handles keep each node alive even if a handler takes it out of the tree.
  out.push_back(obj);
  for (const auto& child : obj->children()) CollectTree(child, out);
}
}  // namespace

void Runtime::DestroyNow(GameObject* obj) {
  if (obj->gone_) return;
  // Marks the runtime busy while the handlers run, so a LoadSceneNow called from OnDestroy is put
  // off instead of starting inside this walk.
  BusyScope busy(*this);
  std::shared_ptr<GameObject> keep = obj->shared_from_this();
  obj->destroyed_ = true;
  if (obj->activeInHierarchy()) obj->DeactivateSubtree();
  // OnDestroy for everything in the tree, again for what the handlers add, then unregister.
  // The tree list is the runtime's own (its capacity kept) unless a handler destroys at once.
  std::vector<std::shared_ptr<GameObject>> nested;
  // A nested call gets the local list, because clearing the shared one would pull it away from the
  // outer loop.
  std::vector<std::shared_ptr<GameObject>>& tree = destroyDepth_++ == 0 ? destroyTree_ : nested;
  for (int round = 0; round < kMaxDestroyRounds; ++round) {
    tree.clear();
    CollectTree(keep, tree);
    // The loop ends with a round that finds nothing registered. A tree with components whose
    // handlers add nothing takes two rounds, and one without components takes a single round.
    bool any = false;
    for (const auto& node : tree) {
      node->destroyed_ = true;
      // OnDestroy may add or remove components on this node, so the loop runs over a copy of the
      // handles.
      for (const auto& c : core_detail::Snapshot<Component>(node->components_)) {
        if (!c->registered_) continue;
        any = true;
        c->destroyed_ = true;
        c->StopRoutinesForOwner();
        c->DoDisable();
        if (c->awoken_) GuardedCall([&] { c->OnDestroy(); });
        UnlistComponent(c.get());
      }
    }
    // The last round also ends the loop when handlers keep adding components, so the number of
    // rounds stays bounded.
    if (!any || round + 1 == kMaxDestroyRounds) {
      // Anything still registered goes without callbacks.
      for (const auto& node : tree) {
        for (const auto& c : node->components_) {
          if (!c->registered_) continue;
          UnlistComponent(c.get());
        }
        // From here on a further DestroyNow for this node returns at once.
        node->gone_ = true;
      }
      break;
    }
  }
  tree.clear();
  --destroyDepth_;
  // Only the top object is detached; its descendants stay linked below it and are released with
  // it. keep holds it until the function returns.
  if (GameObject* p = obj->parent_) {
    auto& list = p->children_;
    list.erase(std::remove(list.begin(), list.end(), keep), list.end());
    obj->parent_ = nullptr;
  } else {
    UnregisterRoot(obj);
  }
}

void Runtime::CarryOutDestroys() {
  // The lists being carried out swap with the ones that collect new requests, so both keep
  // their capacity from frame to frame.
  for (int round = 0; round < kMaxDestroyRounds && (!destroyObjects_.empty() || !destroyComponents_.empty()); ++round) {
    // Handlers add their requests to the lists just emptied, so the loops below are undisturbed
    // and the next round takes them up. What remains after the last round waits for the next
    // frame.
    destroyingComponents_.swap(destroyComponents_);
    destroyingObjects_.swap(destroyObjects_);
    for (const auto& w : destroyingComponents_)
      if (auto c = w.lock()) DestroyComponentNow(c.get());
    for (const auto& w : destroyingObjects_)
      if (auto o = w.lock()) DestroyNow(o.get());
    destroyingComponents_.clear();
    destroyingObjects_.clear();
  }
}

void Runtime::DestroyAllRoots(bool keepSurvivors) {
  for (int round = 0; round < kMaxDestroyRounds; ++round) {
    // Repeated because OnDestroy handlers may create new roots. A round that finds nothing to
    // destroy ends it, and survivors do not count.
    bool any = false;
    for (GameObject* r : Roots()) {
      if (keepSurvivors && r->dontDestroyOnLoad_) continue;
      any = true;
      DestroyNow(r);
    }
    if (!any) break;
  }
}

// ---------------------------------------------------------------- scenes

void Runtime::CarryOutSceneLoad() {
  if (!scenePending) return;
  // Cleared before any handler or builder runs, so a LoadScene made by one of them stays pending
  // as a new request.
  scenePending = false;
  std::string path = pendingScene;
  pendingScene.clear();
  auto it = sceneBuilders.find(path);
  if (it == sceneBuilders.end()) return;
  // Copied, so the builder can register a new one for its own path without replacing the function
  // being run.
  std::function<void()> builder = it->second;
  DestroyAllRoots(true);
  // Handlers of the old scene still read the old name, while the builder already reads the new
  // one.
  activeScene = path;
  GuardedCall(builder);
}

void Runtime::LoadPendingSceneNow() {
  CarryOutSceneLoad();
  Compact();
}

// ---------------------------------------------------------------- facades

namespace {
Runtime* Rt() { return Runtime::Current(); }
}  // namespace

namespace Time {
float deltaTime() { return Rt() ? Rt()->deltaTime : 0.0f; }
float unscaledDeltaTime() { return Rt() ? Rt()->unscaledDeltaTime : 0.0f; }
// The sum is kept in double and narrowed only when read, so small steps are not lost as the time
// grows.
float time() { return Rt() ? static_cast<float>(Rt()->time) : 0.0f; }
float unscaledTime() { return Rt() ? static_cast<float>(Rt()->unscaledTime) : 0.0f; }
float realtimeSinceStartup() { return Rt() ? static_cast<float>(Rt()->realtimeSinceStartup) : 0.0f; }
float fixedDeltaTime() { return static_cast<float>(kFixedStep); }
float timeScale() { return Rt() ? Rt()->timeScale : 1.0f; }
void SetTimeScale(float scale) {
  if (!Rt()) return;
  if (scale < 0.0f) {
    Log::Warning("Time.timeScale cannot be negative; using 0");
    scale = 0.0f;
  }
  // Applies from the next time a frame computes its deltaTime; the current value stays. At 0 the
  // scaled time stands still and FixedUpdate ceases, but Update goes on with a deltaTime of 0.
  Rt()->timeScale = scale;
}
int frameCount() { return Rt() ? Rt()->frameCount : 0; }
}  // namespace Time

namespace Application {
int targetFrameRate() { return Rt() ? Rt()->targetFrameRate : -1; }
void SetTargetFrameRate(int fps) {
  if (Rt()) Rt()->targetFrameRate = fps;
}
void Quit() {
  if (Rt()) Rt()->RequestQuit();
}
// True as soon as Quit() is called, before the quit notices go out.
bool isQuitting() { return Rt() && (Rt()->quitRequested() || Rt()->quitting); }
}  // namespace Application

namespace Random {
namespace {
// Uniform in [0, 1], both ends included.
double Unit(std::mt19937_64& rng) { return static_cast<double>(rng() >> 11) * (1.0 / 9007199254740991.0); }
}  // namespace

void InitState(std::uint64_t seed) {
  if (Rt()) Rt()->rng().seed(seed);
}
int Range(int minInclusive, int maxExclusive) {
  // An empty range draws no number, so the sequence of later results is unchanged. Range(0, 3)
  // gives 0, 1 or 2.
  if (maxExclusive <= minInclusive || !Rt()) return minInclusive;
  std::uniform_int_distribution<int> dist(minInclusive, maxExclusive - 1);
  return dist(Rt()->rng());
}
float Range(float minInclusive, float maxInclusive) {
  if (!Rt()) return minInclusive;
  // Computed in double, so the difference of two large floats does not overflow. Reversed bounds
  // work too: Range(5, 2) with a draw of 0.5 gives 5 - 1.5 = 3.5.
  float v = static_cast<float>(minInclusive + (static_cast<double>(maxInclusive) - minInclusive) * Unit(Rt()->rng()));
  // Rounding to float must not leave the range, and std::clamp needs its lower bound first even
  // when the arguments are reversed.
  return std::clamp(v, std::min(minInclusive, maxInclusive), std::max(minInclusive, maxInclusive));
}
float value() { return Rt() ? static_cast<float>(Unit(Rt()->rng())) : 0.0f; }
}  // namespace Random

namespace SceneManager {
void Register(const std::string& path, std::function<void()> builder) {
  // Registering a path again replaces its builder.
  if (Rt()) Rt()->sceneBuilders[path] = std::move(builder);
}

void LoadScene(const std::string& path) {
  Runtime* rt = Rt();
  if (!rt) return;
  if (!rt->sceneBuilders.count(path)) {
    Log::Error("Scene '" + path + "' couldn't be loaded because it has not been registered");
    return;
  }
  // One request is kept: a later LoadScene in the same frame overrides an earlier one.
  rt->pendingScene = path;
  rt->scenePending = true;
}

void LoadSceneNow(const std::string& path) {
  Runtime* rt = Rt();
  if (!rt) return;
  if (rt->busy()) {
    Log::Warning("LoadSceneNow during a frame pass; scene '" + path + "' loads at the end of the frame");
    LoadScene(path);
    return;
  }
  LoadScene(path);
  if (rt->scenePending) {
    // Carried out at once, through the same path as the end of a frame.
    rt->pendingScene = path;
    rt->LoadPendingSceneNow();
  }
}

const std::string& activeScene() {
  // The function returns a reference, so the case without a runtime needs a string that outlives
  // the call.
  static const std::string none;
  return Rt() ? Rt()->activeScene : none;
}
}  // namespace SceneManager

namespace Screen {
int width() { return Rt() ? Rt()->screenWidth() : 0; }
int height() { return Rt() ? Rt()->screenHeight() : 0; }
}  // namespace Screen

}  // namespace engine
