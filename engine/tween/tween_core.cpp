/*
 * Moves a tween along one absolute position that spans all its loops. Advance uses up the delay
 * and hands the rest of the step to Render, which plays out each loop end it crosses and then
 * fires the callbacks; Complete and Goto enter Render directly, while Restart only rewinds. Since
 * callbacks can re-enter any of these, Render takes a fresh epoch_ and gives up as soon as Stale
 * reports that its own is outdated. A tween with a parent_ refuses direct control.
 */
#include "engine/tween/tween_core.h"

#include <algorithm>
#include <limits>
#include <string>

#include "engine/core/guarded_call.h"
#include "engine/log/log.h"

namespace engine::detail {

namespace {
// True (with a warning) when t sits inside a sequence, which drives it instead.
bool RefusedInSequence(const TweenCore& t, const char* what) {
  if (!t.nested()) return false;
  Log::Warning(std::string("Tween.") + what + ": a tween inside a sequence follows its sequence");
  return true;
}
}  // namespace

void TweenCore::BindTarget(GameObject* obj) {
  targetKey_ = obj;
  targetObject_ = ObjectRef(obj);
  targetComponent_ = Ref<Component>();
  hasTarget_ = obj != nullptr;
  targetIsComponent_ = false;
}

void TweenCore::BindTarget(Component* component) {
  if (component && component->weak_from_this().expired()) {
    Log::Warning("Tween.SetTarget: the component is not attached to an object");
    component = nullptr;
  }
  targetKey_ = component;
  targetObject_ = ObjectRef();
  targetComponent_ = component ? Ref<Component>(component) : Ref<Component>();
  hasTarget_ = component != nullptr;
  targetIsComponent_ = true;
}

// hasTarget_ separates a tween that never had a target, which lives on, from one whose weak handle
// has gone null.
bool TweenCore::TargetsAlive() const {
  if (hasTarget_) {
    const bool alive = targetIsComponent_ ? targetComponent_.get() != nullptr : targetObject_.get() != nullptr;
    if (!alive) return false;
  }
  return DriverAlive();
}

double TweenCore::FullDuration() const {
  if (endless()) return std::numeric_limits<double>::infinity();
  return static_cast<double>(duration) * std::max(loops, 1);
}

bool TweenCore::Alive() const {
  for (const TweenCore* t = this; t; t = t->parent_)
    if (!t->active_) return false;
  return true;
}

TweenCore* TweenCore::Root() {
  TweenCore* t = this;
  while (t->parent_) t = t->parent_;
  return t;
}

float TweenCore::EaseAt(float t) const {
  return easeCurve ? easeCurve(t) : EvaluateEase(ease, t, easeOvershoot, easePeriod);
}

void TweenCore::Fire(std::function<void()>& slot) {
  if (!slot) return;
  // Moved out while it runs, so that the callback may replace itself safely.
  std::function<void()> fn = std::move(slot);
  slot = nullptr;
  GuardedCall(fn);
  // Put back for later loops or a restart, unless the callback installed a replacement.
  if (!slot) slot = std::move(fn);
}

// Returns the old delay for the caller to place; it is zeroed here so that it isn't waited out
// twice.
double TweenCore::PrepareNested(SequenceCore* parent) {
  parent_ = parent;
  const double folded = delay;
  delay = 0.0f;
  delayElapsed_ = 0.0;
  delayDone_ = true;
  if (loops < 0) loops = 1;
  autoKill = false;
  playing_ = true;
  return folded;
}

void TweenCore::Startup() {
  startupDone_ = true;
  // With zero length every loop end is at 0, so endless loops would never leave Render's loop.
  if (endless() && duration <= 0.0f) {
    Log::Warning("tween: endless loops on a zero-length tween; it plays once");
    loops = 1;
  }
  OnStartup();
  Fire(onStart);
}

void TweenCore::Advance(float dt) {
  double step = dt;
  if (!delayDone_) {
    delayElapsed_ += dt;
    if (delayElapsed_ + kTimeEpsilon < delay) return;
    // With a delay of 0.5 and steps of 0.3, the second step reaches 0.6 and passes on 0.1. The max
    // covers a delay accepted slightly early through kTimeEpsilon.
    step = std::max(0.0, delayElapsed_ - delay);
    delayElapsed_ = delay;
    delayDone_ = true;
  }
  Render(position_ + step);
  if (active_ && complete_ && autoKill) Kill(false);
}

void TweenCore::Render(double to) {
  const std::uint64_t epoch = ++epoch_;
  if (!startupDone_) {
    Startup();
    if (Stale(epoch)) return;
  }
  const double full = FullDuration();
  to = std::clamp(to, 0.0, full);
  // Already at the end: rendering again would repeat the completion callbacks.
  if (complete_ && to + kTimeEpsilon >= full) return;
  const double length = duration;
  // Back into an earlier loop (or out of completion): from the start again.
  if (complete_ || (length > 0.0 && to < loop_ * length)) Rewind();

  bool justCompleted = false;
  for (;;) {
    const double loopEnd = (loop_ + 1) * length;
    // With 1 s loops, three of them, going from 0.9 to 2.2 ends loops 0 and 1, then renders loop 2
    // at 0.2; onStepComplete fires twice, onUpdate once.
    if (to + kTimeEpsilon >= loopEnd && (endless() || loop_ < loops)) {
      ApplyCycle(loop_, length);
      if (Stale(epoch)) return;
      ++loop_;
      if (!endless() && loop_ >= loops) {
        // State is final before any callback runs; this loop's onStepComplete waits until after
        // onUpdate.
        position_ = full;
        complete_ = true;
        justCompleted = true;
        break;
      }
      position_ = loop_ * length;
      Fire(onStepComplete);
      if (Stale(epoch)) return;
      BeginCycle(loop_);
      if (Stale(epoch)) return;
    } else {
      ApplyCycle(loop_, std::max(0.0, to - loop_ * length));
      if (Stale(epoch)) return;
      position_ = to;
      break;
    }
  }
  Fire(onUpdate);
  if (Stale(epoch) || !justCompleted) return;
  Fire(onStepComplete);
  if (Stale(epoch)) return;
  Fire(onComplete);
}

void TweenCore::Rewind() {
  // Before startup no start values have been captured, so there is nothing to put back.
  if (startupDone_) ApplyCycle(0, 0.0);
  position_ = 0.0;
  loop_ = 0;
  complete_ = false;
}

void TweenCore::MarkKilled() {
  active_ = false;
  playing_ = false;
  MarkChildrenKilled();
}

void TweenCore::Kill(bool completeFirst) {
  if (!active_) return;
  if (parent_) {
    Log::Warning("Tween.Kill: a tween inside a sequence is killed with its sequence");
    return;
  }
  // A kill from a callback during Complete is postponed, so that the remaining callbacks,
  // onComplete included, still run.
  if (completing_) {
    killPending_ = true;
    return;
  }
  if (completeFirst) {
    Complete();
    // Complete may have auto-killed the tween already; returning keeps onKill from firing twice.
    if (!active_) return;
  }
  MarkKilled();
  Fire(onKill);
}

void TweenCore::KillSilently() {
  if (active_) MarkKilled();
}

void TweenCore::Complete() {
  if (!active_ || endless() || completing_) return;
  if (RefusedInSequence(*this, "Complete")) return;
  delayDone_ = true;
  completing_ = true;
  Render(FullDuration());
  completing_ = false;
  const bool kill = killPending_ || (complete_ && autoKill);
  killPending_ = false;
  if (active_ && kill) Kill(false);
}

void TweenCore::Goto(double to, bool andPlay) {
  if (!active_) return;
  if (RefusedInSequence(*this, "Goto")) return;
  delayDone_ = true;
  delayElapsed_ = delay;
  Render(std::max(0.0, to));
  if (!active_) return;
  // Set after rendering, so andPlay overrides a Pause or Play made by a callback.
  playing_ = andPlay;
  if (complete_ && autoKill) Kill(false);
}

void TweenCore::Restart(bool includeDelay) {
  if (!active_) return;
  if (RefusedInSequence(*this, "Restart")) return;
  // Outdates a Render that called this from a callback, which would otherwise overwrite the
  // rewound position.
  ++epoch_;
  Rewind();
  delayDone_ = !includeDelay;
  delayElapsed_ = includeDelay ? 0.0 : delay;
  playing_ = true;
}

void TweenCore::SetPlaying(bool playing) {
  if (!active_ || parent_) return;
  playing_ = playing;
}

}  // namespace engine::detail
