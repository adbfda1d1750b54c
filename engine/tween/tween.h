// engine/tween: tweens, sequences and easing in the manner of DOTween.
//
// A TweenManager (one per Runtime, reached through TweenManager::Current()) advances every
// tween in the frame's Phase::Tweens hook. Every DO... call returns a Tween handle by value;
// handles are shared (copies drive the same tween) and an empty one ignores every call.
//
// Time model, one for all tweens:
//   wait out the delay; position += dt (scaled time, or unscaled with SetUpdate(true));
//   t = clamp(position / duration); value = lerp(start, end, ease(t)) through a typed setter.
//   Time left over at the end of a loop carries into the next loop, and into the next item of
//   a sequence (a 1 s tween stepped by 0.3 s ends at the 4th step with 0.2 s left over).
//   Start values are captured when the tween starts, after its delay (From() captures at once).
//   A zero-length tween completes at the next tween step. Tweens created during the tween step
//   (in a callback) start at the next one. Callbacks may kill or create any tween, their own too.
//   Default ease: OutQuad for a tween, Linear for a sequence's timeline.
//
// Targets. Every creator binds its tween to the object or component it drives through a weak
// handle; SetTarget binds any tween. Destroying the target kills the tween without calling any
// of its callbacks (no OnComplete, no OnKill); a sequence dies with any nested tween's target.
// Inactive objects keep tweening. DOTween::Kill(target) matches the exact target: an object's
// transform tweens for a GameObject, a component's colour tweens for that component.
//
// Creators (namespace engine; obj is a GameObject*, Transform& or Transform*)
//   DOMove(obj, Vec3, dur), DOMoveX(obj, x, dur), DOMoveY(obj, y, dur)      world position
//   DOLocalMove(obj, Vec3, dur), DOLocalMoveX, DOLocalMoveY                 local position
//   DOScale(obj, Vec3 | float, dur)                                         local scale
//   DORotate(obj, Vec3 euler, dur, mode), DOLocalRotate(...)                degrees
//   DOSizeDelta(obj, Vec2, dur)                                             UI rectangle size
//   DOShakePosition(obj, dur, strength, vibrato, randomness, snapping, fadeOut)  local position
//   DOPunchScale(obj, punch, dur, vibrato, elasticity), DOPunchPosition(...)
//   DOColor(c, Color, dur), DOFade(c, alpha, dur), DOFillAmount(c, amount, dur)
//       c: any component with color()/SetColor(Color), fillAmount()/SetFillAmount(float)
//   DOTween::To(getter, setter, end, dur)          end: float, int, Vec2, Vec3 or Color
//   DOVirtual::Float(from, to, dur, fn(float))     DOVirtual::DelayedCall(delay, fn, ignoreTimeScale)
//   DOVirtual::Drive(obj, dur, driver)             driver(seconds since start) at every step
//   DOTween::Sequence()
//
// Global control (DOTween::; key = GameObject*, Transform&, Component* or a string id)
//   Kill(key, complete = false) -> count   Complete(key)   Pause(key)   Play(key)
//   KillAll(complete = false)   IsTweening(key, onlyPlaying = false)
//   TotalPlayingTweens()        TotalActiveTweens()
//
// Tween / Sequence (fluent setters return the handle)
//   SetEase(Ease[, overshootOrAmplitude, period]) | SetEase(float(float) curve)
//   SetDelay(s)  SetLoops(n, LoopType::Restart|Yoyo|Incremental) (-1 endless)
//   SetUpdate(unscaledTime)  SetTarget(obj | component)  SetId(id)  SetRelative()  SetAutoKill(b)
//   OnStart(fn)     after the delay, once          OnUpdate(fn)       after every step it renders
//   OnStepComplete  at the end of every loop       OnComplete(fn)     once, at the end
//   OnKill(fn)      when killed (also after completing with auto-kill on, the default)
//   Kill(complete = false)  Complete()  Pause()  Play()  Restart(includeDelay = true)
//   Goto(position, andPlay = false)  IsActive()  IsPlaying()  IsComplete()
//   Elapsed(includeLoops = true)  Duration(includeLoops = true)  CompletedLoops()
//   Tween::From(relative = false)   start at the given value, end at the current one
//   Sequence: Append(t)  Join(t)  Insert(at, t)  Prepend(t)  AppendInterval(s)
//             PrependInterval(s)  AppendCallback(fn)  InsertCallback(at, fn)
//   A nested tween's delay becomes part of its place in the sequence, endless loops become
//   one loop, and it is driven only by its sequence (configure it before appending). Items can
//   be added until the sequence starts.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/runtime.h"
#include "engine/log/log.h"
#include "engine/tween/core_pool.h"
#include "engine/tween/ease.h"
#include "engine/tween/tween_core.h"

namespace engine {

class Tween;
class Sequence;

// Shared handle to a tween; Self is the handle type the fluent setters return.
template <class Self>
class TweenHandle {
 public:
  Self& SetEase(Ease ease, float overshootOrAmplitude = 0.0f, float period = 0.0f);
  Self& SetEase(std::function<float(float)> curve);  // t 0..1 -> eased 0..1
  Self& SetDelay(float seconds);
  Self& SetLoops(int loops, LoopType type = LoopType::Restart);
  Self& SetUpdate(bool unscaledTime);                 // true: ignores Time.timeScale
  Self& SetTarget(GameObject* target);
  Self& SetTarget(const ObjectRef& target);
  Self& SetTarget(Component* target);
  Self& SetId(std::string id);
  Self& SetRelative(bool relative = true);            // end = start + end
  Self& SetAutoKill(bool autoKill = true);            // false: stays alive once complete
  Self& OnStart(std::function<void()> fn);
  Self& OnUpdate(std::function<void()> fn);
  Self& OnStepComplete(std::function<void()> fn);
  Self& OnComplete(std::function<void()> fn);
  Self& OnKill(std::function<void()> fn);

  void Kill(bool complete = false);                   // complete first when asked
  void Complete();                                    // to the end, OnComplete (not endless loops)
  Self& Pause();
  Self& Play();
  Self& Restart(bool includeDelay = true);
  void Goto(float position, bool andPlay = false);    // position along all loops, delay skipped

  bool IsActive() const;                              // exists and not killed
  bool IsPlaying() const;                             // active, not paused, not complete
  bool IsComplete() const;
  float Elapsed(bool includeLoops = true) const;      // seconds, delay excluded
  float Duration(bool includeLoops = true) const;     // infinity for endless loops
  int CompletedLoops() const;
  const std::string& id() const;

  explicit operator bool() const { return core_ != nullptr; }  // a tween was made
  detail::TweenCore* core() const { return core_.get(); }
  const std::shared_ptr<detail::TweenCore>& shared() const { return core_; }

 protected:
  TweenHandle() = default;
  explicit TweenHandle(std::shared_ptr<detail::TweenCore> core) : core_(std::move(core)) {}
  Self& self() { return static_cast<Self&>(*this); }

  std::shared_ptr<detail::TweenCore> core_;
};

class Tween : public TweenHandle<Tween> {
 public:
  Tween() = default;
  explicit Tween(std::shared_ptr<detail::TweenCore> core) : TweenHandle(std::move(core)) {}
  Tween& From(bool relative = false);  // before it starts: jump to the given value now
  bool operator==(const Tween& other) const { return core_ == other.core_; }
};

class Sequence : public TweenHandle<Sequence> {
 public:
  Sequence() = default;
  explicit Sequence(std::shared_ptr<detail::SequenceCore> core);
  operator Tween() const { return Tween(core_); }  // NOLINT: a sequence is a tween

  Sequence& Append(const Tween& tween);                      // at the current end
  Sequence& Join(const Tween& tween);                        // at the start of the last tween, interval or callback added
  Sequence& Insert(float atPosition, const Tween& tween);
  Sequence& Prepend(const Tween& tween);                     // at 0, everything else later
  Sequence& AppendInterval(float seconds);
  Sequence& PrependInterval(float seconds);
  Sequence& AppendCallback(std::function<void()> fn);
  Sequence& InsertCallback(float atPosition, std::function<void()> fn);

 private:
  detail::SequenceCore* seq() const;
};

extern template class TweenHandle<Tween>;
extern template class TweenHandle<Sequence>;

// Advances the tweens of one Runtime; installs its Phase::Tweens hook.
class TweenManager {
 public:
  explicit TweenManager(Runtime& runtime);
  TweenManager(const TweenManager&) = delete;
  TweenManager& operator=(const TweenManager&) = delete;
  ~TweenManager();  // kills every tween silently and removes the hook

  static TweenManager* Current();

  Tween Add(std::shared_ptr<detail::TweenCore> core);  // starts at the next tween step
  void Step();                                          // the Phase::Tweens hook
  bool stepping() const { return stepping_; }          // inside Step: new tweens start at the next one
  const std::vector<std::shared_ptr<detail::TweenCore>>& tweens() const { return tweens_; }

 private:
  Runtime& runtime_;
  bool stepping_ = false;
  int hookId_ = 0;
  std::vector<std::shared_ptr<detail::TweenCore>> tweens_;  // top level; compacted after a step
};

// An object whose transform a creator drives.
struct TransformRef {
  GameObject* object = nullptr;
  TransformRef(GameObject* obj) : object(obj) {}                          // NOLINT
  TransformRef(Transform& t) : object(&t.gameObject()) {}                 // NOLINT
  TransformRef(Transform* t) : object(t ? &t->gameObject() : nullptr) {}  // NOLINT
  TransformRef(const ObjectRef& ref) : object(ref.get()) {}               // NOLINT
};

// What DOTween::Kill and friends match: a target or an id.
struct TweenKey {
  const void* target = nullptr;
  std::string_view id;
  TweenKey(GameObject* obj) : target(obj) {}                              // NOLINT
  TweenKey(Transform& t) : target(&t.gameObject()) {}                     // NOLINT
  TweenKey(const ObjectRef& ref) : target(ref.get()) {}                   // NOLINT
  TweenKey(const Component* c) : target(c) {}                             // NOLINT
  TweenKey(const char* tweenId) : id(tweenId) {}                          // NOLINT
  TweenKey(const std::string& tweenId) : id(tweenId) {}                   // NOLINT
  TweenKey(std::string_view tweenId) : id(tweenId) {}                     // NOLINT
};

Tween DOMove(TransformRef obj, Vec3 end, float duration, bool snapping = false);
Tween DOMoveX(TransformRef obj, float end, float duration, bool snapping = false);
Tween DOMoveY(TransformRef obj, float end, float duration, bool snapping = false);
Tween DOLocalMove(TransformRef obj, Vec3 end, float duration, bool snapping = false);
Tween DOLocalMoveX(TransformRef obj, float end, float duration, bool snapping = false);
Tween DOLocalMoveY(TransformRef obj, float end, float duration, bool snapping = false);
Tween DOScale(TransformRef obj, Vec3 end, float duration);
Tween DOScale(TransformRef obj, float end, float duration);              // uniform
Tween DORotate(TransformRef obj, Vec3 euler, float duration, RotateMode mode = RotateMode::Fast);
Tween DOLocalRotate(TransformRef obj, Vec3 euler, float duration, RotateMode mode = RotateMode::Fast);
Tween DOSizeDelta(TransformRef obj, Vec2 end, float duration);
// Shakes the local position around where it starts and returns there; a float strength
// shakes in x and y. randomness in degrees (0..180); fadeOut weakens it towards the end.
Tween DOShakePosition(TransformRef obj, float duration, float strength = 1.0f, int vibrato = 10,
                      float randomness = 90.0f, bool snapping = false, bool fadeOut = true);
Tween DOShakePosition(TransformRef obj, float duration, Vec3 strength, int vibrato = 10,
                      float randomness = 90.0f, bool snapping = false, bool fadeOut = true);
// Punches towards start + punch and springs back to the start; elasticity 0..1.
Tween DOPunchScale(TransformRef obj, Vec3 punch, float duration, int vibrato = 10, float elasticity = 1.0f);
Tween DOPunchPosition(TransformRef obj, Vec3 punch, float duration, int vibrato = 10,
                      float elasticity = 1.0f, bool snapping = false);

namespace detail {
Tween Register(std::shared_ptr<TweenCore> core, const char* creator);  // empty without a manager

template <class V, class Access, class Target>
Tween MakePropertyTween(const char* creator, Target* target, Access access, V end, float duration,
                        bool snapping = false) {
  if (!target) {
    Log::Warning(std::string(creator) + ": no target");
    return {};
  }
  auto core = MakeCore<PropertyTween<V, Access>>(std::move(access), end, duration, snapping);
  core->BindTarget(target);
  return Register(std::move(core), creator);
}

template <class T>
struct ColorAccess {
  Ref<T> ref;
  bool Alive() const { return ref.get() != nullptr; }
  Color Get() const { T* t = ref.get(); return t ? t->color() : Color{}; }
  void Set(Color c) const { if (T* t = ref.get()) t->SetColor(c); }
};
template <class T>
struct AlphaAccess {
  Ref<T> ref;
  bool Alive() const { return ref.get() != nullptr; }
  float Get() const { T* t = ref.get(); return t ? t->color().a : 0.0f; }
  void Set(float a) const {
    if (T* t = ref.get()) {
      Color c = t->color();
      c.a = a;
      t->SetColor(c);
    }
  }
};
template <class T>
struct FillAccess {
  Ref<T> ref;
  bool Alive() const { return ref.get() != nullptr; }
  float Get() const { T* t = ref.get(); return t ? t->fillAmount() : 0.0f; }
  void Set(float v) const { if (T* t = ref.get()) t->SetFillAmount(v); }
};
template <class V, class Getter, class Setter>
struct FunctionAccess {
  Getter getter;
  Setter setter;
  bool Alive() const { return true; }
  V Get() { return static_cast<V>(getter()); }
  void Set(V v) { setter(v); }
};
// A tween that hands each position it renders to a driver object (see DOVirtual::Drive).
template <class Driver>
class DrivenTween final : public TweenCore {
 public:
  DrivenTween(Driver driver, float seconds) : driver_(std::move(driver)) { duration = seconds; }

 protected:
  void ApplyCycle(int /*loop*/, double local) override { driver_(local); }
  bool DriverAlive() const override { return driver_.Alive(); }

 private:
  Driver driver_;
};
template <class V> struct TweenValueOf { using type = V; };
template <> struct TweenValueOf<double> { using type = float; };
}  // namespace detail

template <class T>
Tween DOColor(T* target, Color end, float duration) {
  return detail::MakePropertyTween<Color>("DOColor", static_cast<Component*>(target),
                                          detail::ColorAccess<T>{Ref<T>(target)}, end, duration);
}
template <class T>
Tween DOFade(T* target, float alpha, float duration) {
  return detail::MakePropertyTween<float>("DOFade", static_cast<Component*>(target),
                                          detail::AlphaAccess<T>{Ref<T>(target)}, alpha, duration);
}
template <class T>
Tween DOFillAmount(T* target, float end, float duration) {
  return detail::MakePropertyTween<float>("DOFillAmount", static_cast<Component*>(target),
                                          detail::FillAccess<T>{Ref<T>(target)}, end, duration);
}

namespace DOTween {
// A tween of any value: getter() gives the current value, setter(v) applies one. No target
// unless SetTarget binds one.
template <class Getter, class Setter, class End>
Tween To(Getter getter, Setter setter, End end, float duration) {
  using V = typename detail::TweenValueOf<End>::type;
  static_assert(detail::IsTweenValue<V>, "DOTween::To tweens float, int, Vec2, Vec3 or Color");
  using Access = detail::FunctionAccess<V, Getter, Setter>;
  auto core = detail::MakeCore<detail::PropertyTween<V, Access>>(
      Access{std::move(getter), std::move(setter)}, static_cast<V>(end), duration);
  return detail::Register(std::move(core), "DOTween.To");
}
::engine::Sequence Sequence();                            // empty; starts at the next tween step
int Kill(TweenKey key, bool complete = false);            // tweens killed
int Complete(TweenKey key);                               // tweens completed
int Pause(TweenKey key);
int Play(TweenKey key);
int KillAll(bool complete = false);
bool IsTweening(TweenKey key, bool onlyPlaying = false);  // an active tween has this target or id
int TotalPlayingTweens();                                 // top level, not paused, not complete
int TotalActiveTweens();                                  // top level, not killed
}  // namespace DOTween

namespace DOVirtual {
// Tweens a float from -> to, handing every value to fn.
Tween Float(float from, float to, float duration, std::function<void(float)> fn);
// Calls fn once after delay seconds (unscaled time unless ignoreTimeScale is false).
Tween DelayedCall(float delay, std::function<void()> fn, bool ignoreTimeScale = true);
// A tween of `seconds` bound to target that calls driver(at) at every step it renders, at the
// seconds since its start (0 .. seconds, delay excluded; `seconds` exactly at its end, once, before
// OnComplete); driver.Alive() false kills it as a destroyed target does. The driver does its own
// easing and keeps its own state (start values at its first call, say), so one tween animates
// several things without callbacks to store: for effects started many times a second.
template <class Driver>
Tween Drive(GameObject* target, float seconds, Driver driver) {
  if (!target) {
    Log::Warning("DOVirtual.Drive: no target");
    return {};
  }
  auto core = detail::MakeCore<detail::DrivenTween<Driver>>(std::move(driver), seconds);
  core->BindTarget(target);
  return detail::Register(std::move(core), "DOVirtual.Drive");
}
}  // namespace DOVirtual

}  // namespace engine
