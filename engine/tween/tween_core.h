// engine/tween/tween_core: the state behind a Tween handle (library internals; use tween.h).
//
//   detail::TweenCore          time model shared by every tween: delay, loops, callbacks, kill
//   detail::PropertyTween<V,A> a typed value driven through an accessor A (Alive/Get/Set)
//   detail::SequenceCore       a timeline of nested tweens, intervals and callbacks
//   detail::ValueOps<V>        interpolation for float, int, Vec2, Vec3, Color
#pragma once

#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/tween/ease.h"

namespace engine {

enum class LoopType { Restart, Yoyo, Incremental };
enum class RotateMode { Fast, FastBeyond360 };  // shortest way per axis, or the full difference

namespace detail {

class SequenceCore;

// Frame times and durations are floats: ends this close count as reached.
inline constexpr double kTimeEpsilon = 1e-5;

class TweenCore {
 public:
  TweenCore() = default;
  TweenCore(const TweenCore&) = delete;
  TweenCore& operator=(const TweenCore&) = delete;
  virtual ~TweenCore() = default;

  // --- settings ---
  Ease ease = Ease::OutQuad;
  float easeOvershoot = 0.0f;               // 0 = the ease's default
  float easePeriod = 0.0f;                  // 0 = the ease's default
  std::function<float(float)> easeCurve;    // replaces ease when set
  float delay = 0.0f;
  float duration = 0.0f;                    // one loop
  int loops = 1;                            // -1 = endless
  LoopType loopType = LoopType::Restart;
  bool unscaled = false;
  bool autoKill = true;
  bool relative = false;
  std::string id;
  std::function<void()> onStart, onUpdate, onComplete, onStepComplete, onKill;

  // --- target: what DOTween::Kill(target) matches, and what kills the tween when destroyed ---
  void BindTarget(GameObject* obj);
  void BindTarget(Component* component);
  const void* targetKey() const { return targetKey_; }
  bool TargetsAlive() const;  // the bound target and whatever the tween drives still exist

  // --- state ---
  bool active() const { return active_; }              // not killed
  bool playing() const { return playing_; }
  bool complete() const { return complete_; }
  bool started() const { return startupDone_; }        // delay over, start values captured
  bool nested() const { return parent_ != nullptr; }
  double position() const { return position_; }       // along all loops, delay excluded
  int completedLoops() const { return loop_; }
  bool endless() const { return loops < 0; }
  double FullDuration() const;                          // duration x loops (infinity when endless)

  // --- control (top-level tweens; nested ones follow their sequence) ---
  void Advance(float dt);                  // one tween step of dt seconds
  void Render(double to);                  // go to this position along all loops
  void Kill(bool complete);
  void KillSilently();                     // target destroyed: no callbacks at all
  void Complete();
  void Goto(double to, bool andPlay);
  void Restart(bool includeDelay);
  void SetPlaying(bool playing);
  virtual void MakeFrom(bool /*isRelative*/) {}        // From(): start at the given value
  double PrepareNested(SequenceCore* parent);           // joins a sequence; returns its delay

  // --- library internals ---
  SequenceCore* parent_ = nullptr;
  bool Alive() const;                                   // not killed, nor any enclosing sequence
  TweenCore* Root();                                    // the outermost sequence, or itself
  float EaseAt(float t) const;
  void Fire(std::function<void()>& slot);               // runs a callback, catching exceptions
  virtual void Rewind();                                // back to the start, no callbacks
  void MarkKilled();

 protected:
  virtual void OnStartup() {}                            // capture start values
  virtual void ApplyCycle(int loop, double local) = 0;   // render one loop at local time
  virtual void BeginCycle(int /*loop*/) {}               // a new loop begins
  virtual bool DriverAlive() const { return true; }      // the object the setter writes to
  virtual void MarkChildrenKilled() {}
  void Startup();
  bool Stale(std::uint64_t epoch) const { return !Alive() || epoch_ != epoch; }

  bool active_ = true;
  bool playing_ = true;
  bool complete_ = false;
  bool delayDone_ = false;
  bool startupDone_ = false;
  bool completing_ = false;   // inside Complete(): kills wait until it ends
  bool killPending_ = false;
  double delayElapsed_ = 0.0;
  double position_ = 0.0;
  int loop_ = 0;
  std::uint64_t epoch_ = 0;  // bumped on every Render so re-entrant calls can tell

 private:
  const void* targetKey_ = nullptr;
  ObjectRef targetObject_;
  Ref<Component> targetComponent_;
  bool hasTarget_ = false;
  bool targetIsComponent_ = false;
};

// Interpolation math per value type (int goes through float and rounds).
template <class V>
struct ValueOps {
  using M = V;
  static M To(V v) { return v; }
  static V From(M m) { return m; }
  static M Add(M a, M b) { return a + b; }
  static M Sub(M a, M b) { return a - b; }
  static M Mul(M a, float s) { return a * s; }
  static M Round(M a);
};
template <>
inline float ValueOps<float>::Round(float a) { return std::round(a); }
template <>
inline Vec2 ValueOps<Vec2>::Round(Vec2 a) { return {std::round(a.x), std::round(a.y)}; }
template <>
inline Vec3 ValueOps<Vec3>::Round(Vec3 a) { return {std::round(a.x), std::round(a.y), std::round(a.z)}; }

template <>
struct ValueOps<int> {
  using M = float;
  static M To(int v) { return static_cast<float>(v); }
  static int From(M m) { return static_cast<int>(std::lround(m)); }
  static M Add(M a, M b) { return a + b; }
  static M Sub(M a, M b) { return a - b; }
  static M Mul(M a, float s) { return a * s; }
  static M Round(M a) { return std::round(a); }
};

template <>
struct ValueOps<Color> {
  using M = Color;
  static M To(Color v) { return v; }
  static Color From(M m) { return m; }
  static M Add(M a, M b) { return {a.r + b.r, a.g + b.g, a.b + b.b, a.a + b.a}; }
  static M Sub(M a, M b) { return {a.r - b.r, a.g - b.g, a.b - b.b, a.a - b.a}; }
  static M Mul(M a, float s) { return {a.r * s, a.g * s, a.b * s, a.a * s}; }
  static M Round(M a) { return a; }
};

template <class V>
inline constexpr bool IsTweenValue = std::is_same_v<V, float> || std::is_same_v<V, int> ||
                                     std::is_same_v<V, Vec2> || std::is_same_v<V, Vec3> ||
                                     std::is_same_v<V, Color>;

// A value from start to end through an accessor: bool Alive(), V Get(), void Set(V), and
// optionally M Adjust(M start, M end) to rewrite the end once the start is known.
template <class V, class Access>
class PropertyTween final : public TweenCore {
  using Ops = ValueOps<V>;
  using M = typename Ops::M;

 public:
  PropertyTween(Access access, V end, float seconds, bool snapping = false)
      : access_(std::move(access)), endArg_(Ops::To(end)), snapping_(snapping) {
    duration = seconds;
  }

  void MakeFrom(bool isRelative) override {
    if (startupDone_ || !access_.Alive()) return;
    // Starts at the given value and tweens to the current one.
    const M current = Ops::To(access_.Get());
    start_ = isRelative ? Ops::Add(current, endArg_) : endArg_;
    end_ = current;
    relative = false;
    fromSet_ = true;
    access_.Set(Ops::From(start_));
  }

 protected:
  void OnStartup() override {
    if (!fromSet_) {
      start_ = Ops::To(access_.Get());
      end_ = relative ? Ops::Add(start_, endArg_) : endArg_;
    }
    if constexpr (requires(Access a, M m) { a.Adjust(m, m); }) end_ = access_.Adjust(start_, end_);
    change_ = Ops::Sub(end_, start_);
  }
  void ApplyCycle(int cycle, double local) override {
    float t = duration > 0.0f ? static_cast<float>(local / duration) : 1.0f;
    if (loopType == LoopType::Yoyo && (cycle & 1)) t = 1.0f - t;
    M value = Ops::Add(start_, Ops::Mul(change_, EaseAt(t)));
    if (loopType == LoopType::Incremental && cycle > 0)
      value = Ops::Add(value, Ops::Mul(change_, static_cast<float>(cycle)));
    if (snapping_) value = Ops::Round(value);
    access_.Set(Ops::From(value));
  }
  bool DriverAlive() const override { return access_.Alive(); }

 private:
  Access access_;
  M endArg_;
  M start_{};
  M end_{};
  M change_{};
  bool snapping_ = false;
  bool fromSet_ = false;
};

class SequenceCore final : public TweenCore {
 public:
  SequenceCore() { ease = Ease::Linear; }

  bool Insert(double at, const std::shared_ptr<TweenCore>& tween);  // false if it cannot join
  void InsertCallback(double at, std::function<void()> fn);
  bool PrependTween(const std::shared_ptr<TweenCore>& tween);        // at 0, the rest later
  void Prepend(double seconds);                                     // shifts every item later
  void AppendInterval(double seconds) {
    lastInsert_ = duration;
    duration += static_cast<float>(seconds);
  }
  bool CanEdit(const char* operation) const;                        // logs when locked
  bool CanNest(const std::shared_ptr<TweenCore>& tween, const char* operation) const;
  double lastInsert() const { return lastInsert_; }  // start of the last tween, interval or callback added
  void Rewind() override;

 protected:
  void ApplyCycle(int loop, double local) override;
  void BeginCycle(int loop) override;
  void MarkChildrenKilled() override;

 private:
  struct Item {
    double start = 0.0;
    double end = 0.0;
    std::shared_ptr<TweenCore> tween;  // or a callback
    std::function<void()> callback;
  };
  void AddItem(Item item);
  void RenderTimeline(double to, std::uint64_t epoch);

  std::vector<Item> items_;  // ordered by start, insertion order within equal starts
  double lastInsert_ = 0.0;
  double cursor_ = 0.0;      // timeline position within the current loop
  bool fresh_ = true;        // items at the cursor itself still due (a loop just began)
};

}  // namespace detail
}  // namespace engine
