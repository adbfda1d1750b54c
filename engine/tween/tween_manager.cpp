/*
 * Holds the registered tweens, advances them once per runtime step, and implements the DOTween and
 * DOVirtual functions that create tweens or act on those matching a key. New cores enter through
 * Register() and Add(); each step kills tweens whose target is gone, advances the rest, then drops
 * killed and nested ones from the list. A nested tween leaves because its sequence drives it from
 * then on. The bulk functions reach the list through the current manager and return zero or false
 * when there is none.
 */
#include <string>
#include <utility>

#include "engine/tween/tween.h"

namespace engine {

namespace {
TweenManager* g_current = nullptr;

// A tween the manager drives itself: alive and not inside a sequence.
bool TopLevel(const detail::TweenCore& t) { return t.active() && !t.nested(); }

bool Matches(const detail::TweenCore& t, const TweenKey& key) {
  if (!TopLevel(t)) return false;
  // A target takes precedence: when it is set, the id is not compared. The key is a bare address,
  // so the liveness test keeps a destroyed target's tweens from matching a new object at the same
  // address.
  if (key.target) return t.targetKey() == key.target && t.TargetsAlive();
  // An empty id matches nothing; otherwise it would select every tween that was never given one.
  return !key.id.empty() && t.id == key.id;
}

// Runs fn on every top-level tween that exists now and passes select; returns how many.
template <class Select, class F>
int ForEachTopLevel(Select&& select, F&& fn) {
  TweenManager* m = TweenManager::Current();
  if (!m) return 0;
  int count = 0;
  // Walked by index because a callback may add tweens and make the vector reallocate, which would
  // invalidate iterators. TopLevel() is tested on arrival at each entry, so a tween killed by an
  // earlier callback is skipped and not counted.
  const auto& list = m->tweens();
  for (std::size_t i = 0, n = list.size(); i < n; ++i) {
    // Raw pointer: callbacks may grow the list, but nothing leaves it before the next step.
    detail::TweenCore* t = list[i].get();
    if (!TopLevel(*t) || !select(*t)) continue;
    fn(*t);
    ++count;
  }
  return count;
}

template <class F>
int ForEachMatching(const TweenKey& key, F&& fn) {
  return ForEachTopLevel([&key](const detail::TweenCore& t) { return Matches(t, key); }, std::forward<F>(fn));
}

bool Any(const detail::TweenCore&) { return true; }
// Does nothing on purpose: the number comes from ForEachTopLevel's return value.
void Count(detail::TweenCore&) {}
}  // namespace

TweenManager::TweenManager(Runtime& runtime) : runtime_(runtime) {
  hookId_ = runtime_.AddHook(Phase::Tweens, [this] { Step(); });
  g_current = this;
}

TweenManager::~TweenManager() {
  // The hook captures this, so it must go before the manager does. Handles can still share the
  // cores afterwards, hence the kill, silent so that no callback runs during teardown.
  runtime_.RemoveHook(hookId_);
  for (auto& t : tweens_) t->KillSilently();
  // A manager created later may already be the current one and must stay so.
  if (g_current == this) g_current = nullptr;
}

TweenManager* TweenManager::Current() { return g_current; }

Tween TweenManager::Add(std::shared_ptr<detail::TweenCore> core) {
  // List and handle share ownership, so a handle can still be queried after the list has dropped
  // its tween.
  tweens_.push_back(core);
  return Tween(std::move(core));
}

void TweenManager::Step() {
  const float scaled = runtime_.deltaTime;
  const float unscaled = runtime_.unscaledDeltaTime;
  stepping_ = true;
  // Tweens added by callbacks during this loop sit past n and start at the next step.
  for (std::size_t i = 0, n = tweens_.size(); i < n; ++i) {
    detail::TweenCore* t = tweens_[i].get();
    if (!TopLevel(*t)) continue;
    // Tested before the playing check, so paused and completed tweens with a dead target are
    // cleared out as well.
    if (!t->TargetsAlive()) {
      t->KillSilently();
      continue;
    }
    // Completed tweens that are not killed stay in the list, ready for a Restart().
    if (!t->playing() || t->complete()) continue;
    t->Advance(t->unscaled ? unscaled : scaled);
  }
  stepping_ = false;
  // Erasing waits until the loop is over, since removing entries earlier would shift the indices
  // and could free a core still in use.
  std::erase_if(tweens_, [](const auto& t) { return !TopLevel(*t); });
}

namespace detail {
Tween Register(std::shared_ptr<TweenCore> core, const char* creator) {
  if (TweenManager* m = TweenManager::Current()) return m->Add(std::move(core));
  Log::Error(std::string(creator) + ": no TweenManager is running");
  return {};
}
}  // namespace detail

namespace DOTween {

::engine::Sequence Sequence() {
  auto core = detail::MakeCore<detail::SequenceCore>();
  // Register() gets a copy of the pointer because the core is needed again for the returned
  // handle.
  if (!detail::Register(core, "DOTween.Sequence")) return {};
  return ::engine::Sequence(std::move(core));
}

int Kill(TweenKey key, bool complete) {
  return ForEachMatching(key, [complete](detail::TweenCore& t) { t.Kill(complete); });
}

int Complete(TweenKey key) {
  return ForEachMatching(key, [](detail::TweenCore& t) { t.Complete(); });
}

int Pause(TweenKey key) {
  return ForEachMatching(key, [](detail::TweenCore& t) { t.SetPlaying(false); });
}

int Play(TweenKey key) {
  return ForEachMatching(key, [](detail::TweenCore& t) { t.SetPlaying(true); });
}

int KillAll(bool complete) {
  return ForEachTopLevel(Any, [complete](detail::TweenCore& t) { t.Kill(complete); });
}

bool IsTweening(TweenKey key, bool onlyPlaying) {
  TweenManager* m = TweenManager::Current();
  if (!m) return false;
  for (const auto& t : m->tweens()) {
    // A completed tween does not count even while it is still listed; a paused one counts unless
    // onlyPlaying is set.
    if (!Matches(*t, key) || t->complete()) continue;
    if (!onlyPlaying || t->playing()) return true;
  }
  return false;
}

int TotalPlayingTweens() {
  return ForEachTopLevel([](const detail::TweenCore& t) { return t.playing() && !t.complete(); }, Count);
}

// Includes paused tweens and completed ones that have not been killed.
int TotalActiveTweens() { return ForEachTopLevel(Any, Count); }

}  // namespace DOTween

namespace DOVirtual {

Tween Float(float from, float to, float duration, std::function<void(float)> fn) {
  // The getter returns a fixed number, so the start value does not depend on anything fn has
  // written.
  return DOTween::To([from] { return from; },
                     [fn = std::move(fn)](float v) {
                       if (fn) fn(v);
                     },
                     to, duration);
}

Tween DelayedCall(float delay, std::function<void()> fn, bool ignoreTimeScale) {
  Sequence s = DOTween::Sequence();
  // The wait is an interval, not a delay: with delay 2 the timeline is 2 s long and the callback
  // sits at its end. A negative delay is clamped to 0 by AppendInterval. Killing the returned
  // tween before then cancels the call.
  s.AppendInterval(delay).AppendCallback(std::move(fn)).SetUpdate(ignoreTimeScale);
  return s;
}

}  // namespace DOVirtual

}  // namespace engine
