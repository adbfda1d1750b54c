/*
 * Plays a timeline of tweens and callbacks, kept sorted by start time, by moving a cursor along
 * it. The editing calls check that the sequence may still change, place an item and lengthen the
 * duration. During play ApplyCycle turns a loop's local time into a place on the timeline, and
 * RenderTimeline handles the items between the old cursor and the new one. Between loops that
 * restart, BeginCycle rewinds the children and the cursor.
 */
#include <algorithm>
#include <string>

#include "engine/log/log.h"
#include "engine/tween/tween_core.h"

namespace engine::detail {

bool SequenceCore::CanEdit(const char* operation) const {
  if (!active_) {
    Log::Warning(std::string("Sequence.") + operation + ": the sequence was killed");
    return false;
  }
  // A nested sequence is closed as well, because its parent has already stored an end time
  // computed from its length.
  if (startupDone_ || parent_) {
    Log::Warning(std::string("Sequence.") + operation + ": items can only be added before the sequence starts");
    return false;
  }
  return true;
}

bool SequenceCore::CanNest(const std::shared_ptr<TweenCore>& tween, const char* operation) const {
  if (!CanEdit(operation)) return false;
  if (!tween) {
    Log::Warning(std::string("Sequence.") + operation + ": no tween");
    return false;
  }
  if (tween.get() == this || tween->nested() || !tween->active() || tween->started()) {
    Log::Warning(std::string("Sequence.") + operation + ": the tween is nested, started or killed already");
    return false;
  }
  return true;
}

void SequenceCore::AddItem(Item item) {
  // The upper bound puts an item behind those with the same start, so equal starts run in the
  // order they were added.
  auto at = std::upper_bound(items_.begin(), items_.end(), item.start,
                             [](double start, const Item& it) { return start < it.start; });
  duration = std::max(duration, static_cast<float>(item.end));
  items_.insert(at, std::move(item));
}

bool SequenceCore::Insert(double at, const std::shared_ptr<TweenCore>& tween) {
  if (!CanNest(tween, "Insert")) return false;
  // PrepareNested returns an extra offset for the start, so an item can begin later than the
  // requested time. Negative times count as 0.
  const double start = std::max(0.0, at) + tween->PrepareNested(this);
  lastInsert_ = start;
  AddItem({start, start + tween->FullDuration(), tween, {}});
  return true;
}

bool SequenceCore::PrependTween(const std::shared_ptr<TweenCore>& tween) {
  if (!CanNest(tween, "Prepend")) return false;
  // An endless tween has no finite length by which to shift the other items, so it plays once.
  if (tween->loops < 0) tween->loops = 1;
  // A delay of 0.5 and a length of 2 move the existing items 2.5 later, and the tween then fills
  // the gap from 0.
  Prepend(tween->delay + tween->FullDuration());
  return Insert(0.0, tween);
}

void SequenceCore::InsertCallback(double at, std::function<void()> fn) {
  if (!CanEdit("InsertCallback")) return;
  at = std::max(0.0, at);
  lastInsert_ = at;
  // A callback is an item of no length with a null tween, which is how the render walk recognises
  // it. One placed past the end lengthens the sequence.
  AddItem({at, at, nullptr, std::move(fn)});
}

void SequenceCore::Prepend(double seconds) {
  if (!CanEdit("Prepend") || seconds <= 0.0) return;
  // Every item moves by the same amount, so the order stays sorted.
  for (Item& it : items_) {
    it.start += seconds;
    it.end += seconds;
  }
  lastInsert_ = 0.0;
  duration += static_cast<float>(seconds);
}

void SequenceCore::ApplyCycle(int loop, double local) {
  const std::uint64_t epoch = epoch_;
  const double length = duration;
  // Odd loops of a yoyo run from the end: with length 3, local time 1 becomes 2.
  const bool backwards = loopType == LoopType::Yoyo && (loop & 1);
  const double raw = backwards ? length - local : local;
  double to = raw;
  if (length <= 0.0) {
    to = 0.0;
  } else if (easeCurve || ease != Ease::Linear) {
    // The sequence's own ease bends the whole timeline. The clamp is needed because Back and
    // Elastic can leave it.
    to = std::clamp(static_cast<double>(EaseAt(static_cast<float>(raw / length))) * length, 0.0, length);
  }
  RenderTimeline(to, epoch);
}

void SequenceCore::RenderTimeline(double to, std::uint64_t epoch) {
  const double from = cursor_;
  // A fresh timeline is walked even without movement, so that items at time 0 get their turn.
  if (to == from && !fresh_) return;
  // Callbacks fire once as the cursor passes them: (from, to] forwards, [to, from) backwards,
  // both shifted by the epsilon so that consecutive steps share their bounds.
  constexpr double eps = kTimeEpsilon;
  if (to >= from) {
    for (Item& it : items_) {
      if (it.start > to + eps) break;
      if (!it.tween) {
        // Going from 1 to 2, a callback at 1 has fired before and one at 2 fires now. On a fresh
        // walk the one at the starting point fires too.
        if (fresh_ ? it.start >= from - eps : it.start > from + eps) Fire(it.callback);
      } else {
        // An item that ended before the step is skipped. One that ends inside it is still
        // rendered, at its end: for an item from 1 to 2, a step from 1.5 to 3 renders local time
        // 1.
        if (it.end < from - eps) continue;
        if (!it.tween->TargetsAlive()) {
          Root()->KillSilently();
          return;
        }
        it.tween->Render(std::max(0.0, std::min(to, it.end) - it.start));
      }
      if (Stale(epoch)) return;
    }
  } else {
    // Backwards the later items go first, so where two tweens drive one property the earlier one
    // writes last. Long items may start early, so the walk cannot stop at the first one out of
    // range.
    for (auto i = items_.size(); i-- > 0;) {
      Item& it = items_[i];
      if (it.start > from + eps) continue;
      if (!it.tween) {
        if (it.start >= to - eps && it.start < from - eps) Fire(it.callback);
      } else {
        if (it.end < to - eps || !it.tween->started()) continue;
        if (!it.tween->TargetsAlive()) {
          Root()->KillSilently();
          return;
        }
        it.tween->Render(std::max(0.0, to - it.start));
      }
      if (Stale(epoch)) return;
    }
  }
  cursor_ = to;
  fresh_ = false;
}

void SequenceCore::BeginCycle(int /*loop*/) {
  // Yoyo turns round at the end; Restart and Incremental play the timeline from its start.
  if (loopType == LoopType::Yoyo) return;
  // Rewind clears the loop count and the position, which must survive the start of a new cycle.
  const int done = loop_;
  const double position = position_;
  Rewind();
  loop_ = done;
  position_ = position;
}

void SequenceCore::Rewind() {
  // Undone from last to first, so a property driven by several tweens ends with the value from
  // before the earliest.
  for (auto i = items_.size(); i-- > 0;) {
    const auto& t = items_[i].tween;
    if (t && t->started() && t->TargetsAlive()) t->Rewind();
  }
  cursor_ = 0.0;
  fresh_ = true;
  position_ = 0.0;
  loop_ = 0;
  complete_ = false;
}

void SequenceCore::MarkChildrenKilled() {
  for (Item& it : items_)
    if (it.tween) it.tween->MarkKilled();
}

}  // namespace engine::detail
