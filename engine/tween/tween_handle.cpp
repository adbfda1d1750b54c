/*
 * Forwards the fluent setters, controls and queries of a handle to the core behind it, and turns
 * the Sequence calls into insertions on a timeline. A handle without a core is legal throughout:
 * setters do nothing but still return the handle, so a chain keeps working, and queries answer
 * false, zero or an empty id. Settings go straight into the core's fields, while playback control
 * is left to the core's own methods. Delay, loops, relative and From() belong before the tween
 * starts or joins a sequence, and a later call logs a warning.
 */
#include <algorithm>
#include <string>

#include "engine/tween/tween.h"

namespace engine {

namespace {
// id() returns a reference, so a handle without a core needs a string that outlives the call.
const std::string kNoId;

// True (with a warning) when the setting comes too late to take effect.
bool WarnIfNested(const detail::TweenCore& core, const char* setting) {
  // started() turns true only once the delay is over, so a tween still waiting out its delay can
  // be changed without a warning.
  if (!core.nested() && !core.started()) return false;
  Log::Warning(std::string("Tween.") + setting + ": set it before the tween starts or joins a sequence");
  return true;
}
}  // namespace

template <class Self>
Self& TweenHandle<Self>::SetEase(Ease ease, float overshootOrAmplitude, float period) {
  if (core_) {
    core_->ease = ease;
    core_->easeOvershoot = overshootOrAmplitude;
    core_->easePeriod = period;
    // A curve takes precedence over the named ease while it is set; left in place, it would hide
    // the ease just chosen.
    core_->easeCurve = nullptr;
  }
  return self();
}

template <class Self>
Self& TweenHandle<Self>::SetEase(std::function<float(float)> curve) {
  if (core_) core_->easeCurve = std::move(curve);
  return self();
}

template <class Self>
Self& TweenHandle<Self>::SetDelay(float seconds) {
  if (core_) {
    // The result is ignored: the call only warns, and the value is stored either way. From() is
    // different and does nothing when it comes too late.
    WarnIfNested(*core_, "SetDelay");
    core_->delay = std::max(0.0f, seconds);
  }
  return self();
}

template <class Self>
Self& TweenHandle<Self>::SetLoops(int loops, LoopType type) {
  if (core_) {
    WarnIfNested(*core_, "SetLoops");
    // Any negative count becomes -1, the mark for endless, and zero becomes one loop: -5 gives -1,
    // 0 gives 1, 3 stays 3.
    core_->loops = loops < 0 ? -1 : std::max(loops, 1);
    core_->loopType = type;
  }
  return self();
}

template <class Self>
Self& TweenHandle<Self>::SetUpdate(bool unscaledTime) {
  if (core_) core_->unscaled = unscaledTime;
  return self();
}

template <class Self>
Self& TweenHandle<Self>::SetTarget(GameObject* target) {
  if (core_) core_->BindTarget(target);
  return self();
}

template <class Self>
Self& TweenHandle<Self>::SetTarget(const ObjectRef& target) {
  return SetTarget(target.get());
}

template <class Self>
Self& TweenHandle<Self>::SetTarget(Component* target) {
  if (core_) core_->BindTarget(target);
  return self();
}

template <class Self>
Self& TweenHandle<Self>::SetId(std::string id) {
  if (core_) core_->id = std::move(id);
  return self();
}

template <class Self>
Self& TweenHandle<Self>::SetRelative(bool relative) {
  if (core_) {
    WarnIfNested(*core_, "SetRelative");
    core_->relative = relative;
  }
  return self();
}

template <class Self>
Self& TweenHandle<Self>::SetAutoKill(bool autoKill) {
  // Inside a sequence the flag is stored as false whatever is asked, because nested tweens follow
  // their sequence, which may loop over them again.
  if (core_) core_->autoKill = autoKill && !core_->nested();
  return self();
}

template <class Self>
Self& TweenHandle<Self>::OnStart(std::function<void()> fn) {
  if (core_) core_->onStart = std::move(fn);
  return self();
}

template <class Self>
Self& TweenHandle<Self>::OnUpdate(std::function<void()> fn) {
  if (core_) core_->onUpdate = std::move(fn);
  return self();
}

template <class Self>
Self& TweenHandle<Self>::OnStepComplete(std::function<void()> fn) {
  if (core_) core_->onStepComplete = std::move(fn);
  return self();
}

template <class Self>
Self& TweenHandle<Self>::OnComplete(std::function<void()> fn) {
  if (core_) core_->onComplete = std::move(fn);
  return self();
}

template <class Self>
Self& TweenHandle<Self>::OnKill(std::function<void()> fn) {
  if (core_) core_->onKill = std::move(fn);
  return self();
}

template <class Self>
void TweenHandle<Self>::Kill(bool complete) {
  if (core_) core_->Kill(complete);
}

template <class Self>
void TweenHandle<Self>::Complete() {
  if (core_) core_->Complete();
}

template <class Self>
Self& TweenHandle<Self>::Pause() {
  if (core_) core_->SetPlaying(false);
  return self();
}

template <class Self>
Self& TweenHandle<Self>::Play() {
  if (core_) core_->SetPlaying(true);
  return self();
}

template <class Self>
Self& TweenHandle<Self>::Restart(bool includeDelay) {
  if (core_) core_->Restart(includeDelay);
  return self();
}

template <class Self>
void TweenHandle<Self>::Goto(float position, bool andPlay) {
  if (core_) core_->Goto(position, andPlay);
}

template <class Self>
bool TweenHandle<Self>::IsActive() const {
  return core_ && core_->active();
}

template <class Self>
bool TweenHandle<Self>::IsPlaying() const {
  // A tween waiting out its delay counts as playing, since none of these flags looks at the delay.
  return core_ && core_->active() && core_->playing() && !core_->complete();
}

template <class Self>
bool TweenHandle<Self>::IsComplete() const {
  return core_ && core_->complete();
}

template <class Self>
float TweenHandle<Self>::Elapsed(bool includeLoops) const {
  if (!core_) return 0.0f;
  // A finished tween reports a full loop. The subtraction below would give 0 for it: three loops
  // of 2 s end at position 6, and 6 - 3 * 2 = 0.
  if (includeLoops || core_->complete()) {
    return static_cast<float>(includeLoops ? core_->position() : core_->duration);
  }
  // Time within the current loop: at position 5 with 2 s loops and two of them completed, 5 - 2 *
  // 2 = 1. The product is taken in double to match position().
  return static_cast<float>(core_->position() - core_->completedLoops() * static_cast<double>(core_->duration));
}

template <class Self>
float TweenHandle<Self>::Duration(bool includeLoops) const {
  if (!core_) return 0.0f;
  // For an endless tween the full duration is infinity, which survives the cast to float.
  return static_cast<float>(includeLoops ? core_->FullDuration() : core_->duration);
}

template <class Self>
int TweenHandle<Self>::CompletedLoops() const {
  return core_ ? core_->completedLoops() : 0;
}

template <class Self>
const std::string& TweenHandle<Self>::id() const {
  return core_ ? core_->id : kNoId;
}

// The member templates are defined in this file only, so other files can link just the handle
// types instantiated here. A new handle type needs its own line.
template class TweenHandle<Tween>;
template class TweenHandle<Sequence>;

// Swaps the tween's direction and applies the start value at once, even if a delay is still to
// run. With the property at 2 and a given value of 5, From() jumps to 5 and runs back to 2;
// From(true) jumps to 2 + 5 = 7 and runs back to 2.
Tween& Tween::From(bool relative) {
  if (core_ && !WarnIfNested(*core_, "From")) core_->MakeFrom(relative);
  return *this;
}

Sequence::Sequence(std::shared_ptr<detail::SequenceCore> core) : TweenHandle(std::move(core)) {}

detail::SequenceCore* Sequence::seq() const {
  // The unchecked cast relies on the constructor above, which accepts nothing but a SequenceCore.
  // A null core stays null, which the callers test for.
  return static_cast<detail::SequenceCore*>(core_.get());
}

Sequence& Sequence::Append(const Tween& tween) {
  // duration is the current end of the timeline. Insert() reports a tween that cannot join by
  // returning false; the chain carries on regardless.
  if (auto* s = seq()) s->Insert(s->duration, tween.shared());
  return *this;
}

Sequence& Sequence::Join(const Tween& tween) {
  // Starts together with whatever was added last. After a 1 s tween and an appended 2 s tween, a
  // joined one goes in at 1. After AppendInterval it runs during the interval, not behind it,
  // because the interval's start is recorded too.
  if (auto* s = seq()) s->Insert(s->lastInsert(), tween.shared());
  return *this;
}

Sequence& Sequence::Insert(float atPosition, const Tween& tween) {
  if (auto* s = seq()) s->Insert(atPosition, tween.shared());
  return *this;
}

Sequence& Sequence::Prepend(const Tween& tween) {
  if (auto* s = seq()) s->PrependTween(tween.shared());
  return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
  // The core's AppendInterval changes the duration without checking the lock, so CanEdit() has to
  // be asked first. Clamping keeps a negative interval from shortening the timeline.
  if (auto* s = seq(); s && s->CanEdit("AppendInterval")) s->AppendInterval(std::max(0.0f, seconds));
  return *this;
}

Sequence& Sequence::PrependInterval(float seconds) {
  if (auto* s = seq()) s->Prepend(seconds);
  return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> fn) {
  if (auto* s = seq()) s->InsertCallback(s->duration, std::move(fn));
  return *this;
}

Sequence& Sequence::InsertCallback(float atPosition, std::function<void()> fn) {
  if (auto* s = seq()) s->InsertCallback(atPosition, std::move(fn));
  return *this;
}

}  // namespace engine
