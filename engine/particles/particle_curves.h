// engine/particles/particle_curves: the small value types a particle system is set with.
//
//   ParticleRange{5}            a constant; ParticleRange{2, 4}: uniform between the two
//   Curve{{0, 1}, {1, 0}}       float keys over a particle's life (0 = born, 1 = dies)
//   Gradient{{0, white}, {1, clear}}   colour keys over a particle's life
//   keys.AddKey(time, value)    kept sorted by time; at most kMaxKeys (a further key is refused
//                               with a warning)
//   keys.Evaluate(t, fallback)  linear between keys, the end keys' value beyond them; fallback
//                               when there is no key
//   ParticleBurst{time, count, cycles, interval, probability}
//                               count particles at `time` seconds into the cycle, repeated
//                               `cycles` times `interval` seconds apart, each firing with the
//                               given probability (0..1)
// All are fixed-size values: copying a particle system's settings never allocates.
#pragma once

#include <array>
#include <cstddef>
#include <initializer_list>
#include <string>

#include "engine/core/math.h"
#include "engine/log/log.h"

namespace engine {

struct ParticleRange {
  float min = 0.0f;
  float max = 0.0f;
  constexpr ParticleRange() = default;
  constexpr ParticleRange(float value) : min(value), max(value) {}  // NOLINT: a constant reads as a number
  constexpr ParticleRange(float lo, float hi) : min(lo), max(hi) {}
  // unit is a uniform draw in [0, 1).
  constexpr float At(float unit) const { return min + (max - min) * unit; }
};

template <class T>
class Keyframes {
 public:
  static constexpr std::size_t kMaxKeys = 8;  // keys per curve or gradient
  struct Key {
    float time = 0.0f;
    T value{};
  };

  constexpr Keyframes() = default;
  Keyframes(std::initializer_list<Key> keys) {
    for (const Key& k : keys) AddKey(k.time, k.value);
  }

  bool AddKey(float time, const T& value) {
    if (count_ == kMaxKeys) {
      Log::Warning("Particle curve: more than " + std::to_string(kMaxKeys) + " keys; the key at " +
                   std::to_string(time) + " is ignored");
      return false;
    }
    std::size_t at = count_;
    while (at > 0 && keys_[at - 1].time > time) {
      keys_[at] = keys_[at - 1];
      --at;
    }
    keys_[at] = {time, value};
    ++count_;
    return true;
  }
  void Clear() { count_ = 0; }
  std::size_t size() const { return count_; }
  const Key& key(std::size_t index) const { return keys_[index]; }

  T Evaluate(float t, const T& fallback) const {
    if (count_ == 0) return fallback;
    if (t <= keys_[0].time) return keys_[0].value;
    for (std::size_t i = 1; i < count_; ++i) {
      const Key& b = keys_[i];
      if (t < b.time) {
        const Key& a = keys_[i - 1];
        float span = b.time - a.time;
        return Mathf::Lerp(a.value, b.value, span > 0.0f ? (t - a.time) / span : 1.0f);
      }
    }
    return keys_[count_ - 1].value;
  }

 private:
  std::array<Key, kMaxKeys> keys_{};
  std::size_t count_ = 0;
};

using Curve = Keyframes<float>;
using Gradient = Keyframes<Color>;

struct ParticleBurst {
  float time = 0.0f;         // seconds into the cycle
  int count = 10;            // particles per firing
  int cycles = 1;            // firings
  float interval = 0.01f;    // seconds between firings
  float probability = 1.0f;  // chance of each firing
};

}  // namespace engine
