// Creators that drive a transform: move, scale, rotate, size, shake and punch.
#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/tween/tween.h"

namespace engine {
namespace {

// The property tweens read and write through small objects like this one. The reference is looked
// up on each call, so once the object is gone Alive is false, Get returns a default and Set does
// nothing.
struct PositionAccess {
  ObjectRef ref;
  bool Alive() const { return ref.get() != nullptr; }
  Vec3 Get() const { GameObject* o = ref.get(); return o ? o->transform.position() : Vec3{}; }
  void Set(Vec3 v) const { if (GameObject* o = ref.get()) o->transform.SetPosition(v); }
};

// One axis (0 = x, 1 = y) of the world position; the other axes stay as they are.
struct PositionAxisAccess {
  ObjectRef ref;
  int axis = 0;
  bool Alive() const { return ref.get() != nullptr; }
  float Get() const {
    GameObject* o = ref.get();
    if (!o) return 0.0f;
    const Vec3 p = o->transform.position();
    return axis == 0 ? p.x : p.y;
  }
  void Set(float v) const {
    GameObject* o = ref.get();
    if (!o) return;
    // The position is read again on each write, so DOMoveX and DOMoveY can drive the same object
    // together without undoing each other.
    Vec3 p = o->transform.position();
    (axis == 0 ? p.x : p.y) = v;
    o->transform.SetPosition(p);
  }
};

// Works on the stored local position itself, with no conversion through the parent.
struct LocalPositionAccess {
  ObjectRef ref;
  bool Alive() const { return ref.get() != nullptr; }
  Vec3 Get() const { GameObject* o = ref.get(); return o ? o->transform.localPosition : Vec3{}; }
  void Set(Vec3 v) const { if (GameObject* o = ref.get()) o->transform.localPosition = v; }
};

struct LocalAxisAccess {
  ObjectRef ref;
  // 0 selects x and any other value y, as in the world version.
  int axis = 0;
  bool Alive() const { return ref.get() != nullptr; }
  float Get() const {
    GameObject* o = ref.get();
    if (!o) return 0.0f;
    return axis == 0 ? o->transform.localPosition.x : o->transform.localPosition.y;
  }
  void Set(float v) const {
    GameObject* o = ref.get();
    if (!o) return;
    (axis == 0 ? o->transform.localPosition.x : o->transform.localPosition.y) = v;
  }
};

struct ScaleAccess {
  ObjectRef ref;
  bool Alive() const { return ref.get() != nullptr; }
  // A missing object reads as scale one, the neutral scale, and not as zero.
  Vec3 Get() const { GameObject* o = ref.get(); return o ? o->transform.localScale : Vec3::one(); }
  void Set(Vec3 v) const { if (GameObject* o = ref.get()) o->transform.localScale = v; }
};

struct SizeDeltaAccess {
  ObjectRef ref;
  bool Alive() const { return ref.get() != nullptr; }
  Vec2 Get() const { GameObject* o = ref.get(); return o ? o->transform.sizeDelta : Vec2{}; }
  void Set(Vec2 v) const { if (GameObject* o = ref.get()) o->transform.sizeDelta = v; }
};

// Returns the angle equal to the target, up to whole turns, that lies at most 180 degrees from the
// start. From 350 to 10 the difference of -340 becomes 20 and the result is 370, so results can
// leave 0..360. A target a full turn away gives no movement.
float ShortestTurn(float from, float to) {
  float d = std::fmod(to - from, 360.0f);
  // The remainder keeps the sign of the difference, so both directions need a check. Exactly 180
  // or -180 keeps its direction.
  if (d > 180.0f) d -= 360.0f;
  if (d < -180.0f) d += 360.0f;
  return from + d;
}

// Euler angles in degrees; world angles add the parents' z rotation (the engine is 2D).
struct RotationAccess {
  ObjectRef ref;
  // Only z depends on this; x and y are local angles in either case.
  bool world = false;
  // Read by Adjust alone; reading and writing angles is the same in all modes.
  RotateMode mode = RotateMode::Fast;
  bool Alive() const { return ref.get() != nullptr; }
  float ParentZ(const GameObject& o) const {
    const Transform* p = o.transform.parent();
    // Zero for local angles or without a parent, which lets Get and Set use it without a test.
    return world && p ? p->worldRotationZ() : 0.0f;
  }
  Vec3 Get() const {
    GameObject* o = ref.get();
    if (!o) return {};
    Vec3 e = o->transform.localEulerAngles;
    e.z += ParentZ(*o);
    return e;
  }
  void Set(Vec3 v) const {
    GameObject* o = ref.get();
    if (!o) return;
    // The parent's angle is taken at each write, so a turning parent is made up for: a world angle
    // of 90 under a parent at 30 is stored as 60.
    v.z -= ParentZ(*o);
    o->transform.localEulerAngles = v;
  }
  Vec3 Adjust(Vec3 start, Vec3 end) const {
    // Here the end is kept as given, so 0 to 720 makes two full turns; the other modes would
    // reduce it to no turn.
    if (mode == RotateMode::FastBeyond360) return end;
    return {ShortestTurn(start.x, end.x), ShortestTurn(start.y, end.y), ShortestTurn(start.z, end.z)};
  }
};

// Offsets from the starting local position or scale along a path of points (the first and
// the last are zero), walked at an even pace by the eased time.
class OffsetPathTween final : public detail::TweenCore {
 public:
  enum class Channel { LocalPosition, LocalScale };

  OffsetPathTween(GameObject* obj, Channel channel, std::vector<Vec3> points, float seconds, bool snapping)
      : ref_(obj), channel_(channel), points_(std::move(points)), snapping_(snapping) {
    // The duration belongs to the base class, so it cannot be set in the initializer list.
    duration = seconds;
  }

 protected:
  void OnStartup() override {
    // Taken at startup and not in the constructor, so the offsets apply to where the object is
    // when the tween begins.
    if (GameObject* o = ref_.get()) start_ = channel_ == Channel::LocalPosition ? o->transform.localPosition : o->transform.localScale;
  }
  void ApplyCycle(int cycle, double local) override {
    GameObject* o = ref_.get();
    if (!o) return;
    // A tween without duration goes straight to the end of the path, which also avoids a division
    // by zero.
    float t = duration > 0.0f ? static_cast<float>(local / duration) : 1.0f;
    // Odd yoyo loops walk the path from its end to its beginning.
    if (loopType == LoopType::Yoyo && (cycle & 1)) t = 1.0f - t;
    // The clamp keeps eases that leave 0..1 from reaching outside the points. With five points, an
    // eased time of 0.6 gives 2.4, which is 0.4 of the way from point 2 to point 3.
    const float along = std::clamp(EaseAt(t), 0.0f, 1.0f) * static_cast<float>(points_.size() - 1);
    // At the very end the whole part equals the last index, so it is held one lower; point i + 1
    // then exists and the blend reaches it with a fraction of 1.
    const std::size_t i = std::min(static_cast<std::size_t>(along), points_.size() - 2);
    Vec3 v = start_ + Mathf::Lerp(points_[i], points_[i + 1], along - static_cast<float>(i));
    // The sum is rounded and not just the offset, so a fractional starting value is rounded as
    // well.
    if (snapping_) v = {std::round(v.x), std::round(v.y), std::round(v.z)};
    (channel_ == Channel::LocalPosition ? o->transform.localPosition : o->transform.localScale) = v;
  }
  bool DriverAlive() const override { return ref_.get() != nullptr; }

 private:
  ObjectRef ref_;
  Channel channel_;
  std::vector<Vec3> points_;  // at least two
  // Stays at its default if the object is gone at startup.
  Vec3 start_;
  bool snapping_ = false;
};

// The vibrato counts segments per second, cut down to a whole number: 10 over 0.5 seconds gives 5.
// At least two are needed for one displaced point between the two resting ends.
int Segments(int vibrato, float duration) {
  return std::max(2, static_cast<int>(static_cast<float>(vibrato) * duration));
}

// Builds points that swing from side to side around the start. The loop leaves out the first and
// the last, so the shake begins and ends at rest.
std::vector<Vec3> ShakePoints(float duration, Vec3 strength, int vibrato, float randomness, bool fadeOut) {
  const int n = Segments(vibrato, duration);
  randomness = std::clamp(randomness, 0.0f, 180.0f);
  std::vector<Vec3> points(static_cast<std::size_t>(n) + 1);
  float angle = Random::Range(0.0f, 360.0f);
  for (int k = 1; k < n; ++k) {
    // The fade lowers the strength evenly from the first displaced point: with five segments the
    // factors are 1, 0.8, 0.6 and 0.4.
    const float decay = fadeOut ? 1.0f - static_cast<float>(k - 1) / static_cast<float>(n) : 1.0f;
    // Each point lies opposite the one before, turned by up to the randomness. At 0 the object
    // moves along one line, and at 180 it can go in any direction.
    if (k > 1) angle = angle - 180.0f + Random::Range(-randomness, randomness);
    const float rad = angle * Mathf::Deg2Rad;
    // Depth has its own random factor because the angle covers only x and y. Without a z strength
    // no random number is drawn.
    const float z = strength.z != 0.0f ? Random::Range(-1.0f, 1.0f) * strength.z * decay : 0.0f;
    points[static_cast<std::size_t>(k)] = {std::cos(rad) * strength.x * decay, std::sin(rad) * strength.y * decay, z};
  }
  return points;
}

std::vector<Vec3> PunchPoints(float duration, Vec3 punch, int vibrato, float elasticity) {
  const int n = Segments(vibrato, duration);
  elasticity = std::clamp(elasticity, 0.0f, 1.0f);
  std::vector<Vec3> points(static_cast<std::size_t>(n) + 1);
  for (int k = 1; k < n; ++k) {
    // Falls evenly from 1 at the first displaced point: with five segments it is 1, 0.75, 0.5 and
    // 0.25. Segments returns at least 2, so the divisor is never zero.
    const float decay = static_cast<float>(n - k) / static_cast<float>(n - 1);
    // Odd points go the full way along the punch and even ones swing back past the start by the
    // elasticity. At 0.5 with five segments the factors are 1, -0.375, 0.5 and -0.125; at 0 the
    // even points rest at the start.
    const float side = (k & 1) ? 1.0f : -elasticity;
    points[static_cast<std::size_t>(k)] = punch * (side * decay);
  }
  return points;
}

Tween MakePath(const char* creator, GameObject* obj, OffsetPathTween::Channel channel, std::vector<Vec3> points,
               float duration, bool snapping) {
  // A missing target gives an empty Tween and a warning under the public function's name, and no
  // core is made.
  if (!obj) {
    Log::Warning(std::string(creator) + ": no target");
    return {};
  }
  auto core = detail::MakeCore<OffsetPathTween>(obj, channel, std::move(points), duration, snapping);
  // Bound before registering, because the next line gives the core away.
  core->BindTarget(obj);
  return detail::Register(std::move(core), creator);
}

}  // namespace

// The end is a world position. The same object goes in twice, as the tween's target and inside the
// accessor that moves it.
Tween DOMove(TransformRef obj, Vec3 end, float duration, bool snapping) {
  return detail::MakePropertyTween<Vec3>("DOMove", obj.object, PositionAccess{obj.object}, end, duration, snapping);
}

Tween DOMoveX(TransformRef obj, float end, float duration, bool snapping) {
  return detail::MakePropertyTween<float>("DOMoveX", obj.object, PositionAxisAccess{obj.object, 0}, end, duration,
                                          snapping);
}

Tween DOMoveY(TransformRef obj, float end, float duration, bool snapping) {
  return detail::MakePropertyTween<float>("DOMoveY", obj.object, PositionAxisAccess{obj.object, 1}, end, duration,
                                          snapping);
}

Tween DOLocalMove(TransformRef obj, Vec3 end, float duration, bool snapping) {
  return detail::MakePropertyTween<Vec3>("DOLocalMove", obj.object, LocalPositionAccess{obj.object}, end, duration,
                                         snapping);
}

Tween DOLocalMoveX(TransformRef obj, float end, float duration, bool snapping) {
  return detail::MakePropertyTween<float>("DOLocalMoveX", obj.object, LocalAxisAccess{obj.object, 0}, end, duration,
                                          snapping);
}

Tween DOLocalMoveY(TransformRef obj, float end, float duration, bool snapping) {
  return detail::MakePropertyTween<float>("DOLocalMoveY", obj.object, LocalAxisAccess{obj.object, 1}, end, duration,
                                          snapping);
}

Tween DOScale(TransformRef obj, Vec3 end, float duration) {
  return detail::MakePropertyTween<Vec3>("DOScale", obj.object, ScaleAccess{obj.object}, end, duration);
}

// One number scales all three axes, z included.
Tween DOScale(TransformRef obj, float end, float duration) {
  return DOScale(obj, Vec3{end, end, end}, duration);
}

// The flag true selects world angles, so the parents' rotation is taken into account;
// DOLocalRotate passes false.
Tween DORotate(TransformRef obj, Vec3 euler, float duration, RotateMode mode) {
  return detail::MakePropertyTween<Vec3>("DORotate", obj.object, RotationAccess{obj.object, true, mode}, euler,
                                         duration);
}

Tween DOLocalRotate(TransformRef obj, Vec3 euler, float duration, RotateMode mode) {
  return detail::MakePropertyTween<Vec3>("DOLocalRotate", obj.object, RotationAccess{obj.object, false, mode}, euler,
                                         duration);
}

Tween DOSizeDelta(TransformRef obj, Vec2 end, float duration) {
  return detail::MakePropertyTween<Vec2>("DOSizeDelta", obj.object, SizeDeltaAccess{obj.object}, end, duration);
}

Tween DOShakePosition(TransformRef obj, float duration, float strength, int vibrato, float randomness,
                      bool snapping, bool fadeOut) {
  // A single strength shakes x and y alike and leaves z still.
  return DOShakePosition(obj, duration, Vec3{strength, strength, 0.0f}, vibrato, randomness, snapping, fadeOut);
}

Tween DOShakePosition(TransformRef obj, float duration, Vec3 strength, int vibrato, float randomness,
                      bool snapping, bool fadeOut) {
  // The points are drawn once, when the tween is created, so every loop repeats the same shake.
  return MakePath("DOShakePosition", obj.object, OffsetPathTween::Channel::LocalPosition,
                  ShakePoints(duration, strength, vibrato, randomness, fadeOut), duration, snapping);
}

Tween DOPunchScale(TransformRef obj, Vec3 punch, float duration, int vibrato, float elasticity) {
  // Snapping is off here, since rounding would force the scale to whole numbers.
  return MakePath("DOPunchScale", obj.object, OffsetPathTween::Channel::LocalScale,
                  PunchPoints(duration, punch, vibrato, elasticity), duration, false);
}

Tween DOPunchPosition(TransformRef obj, Vec3 punch, float duration, int vibrato, float elasticity, bool snapping) {
  // Uses the same points as the scale punch, applied to the local position, where snapping is left
  // to the caller.
  return MakePath("DOPunchPosition", obj.object, OffsetPathTween::Channel::LocalPosition,
                  PunchPoints(duration, punch, vibrato, elasticity), duration, snapping);
}

}  // namespace engine
