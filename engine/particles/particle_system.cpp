/*
 * Runs the life of a set of particles: a time step first ages and drops the live ones, then walks
 * the emission cycle and spawns new ones, and drawing turns the survivors into quads. Playing,
 * emitting and paused are separate flags, so particles can outlive emission and a pause can resume
 * where it stopped. Spawning and burst chances share one random state, so the order and number of
 * draws decide what a seeded run looks like. Simulate must age before it emits, because new
 * particles arrive already aged to the end of the step.
 */
#include "engine/particles/particle_system.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/runtime.h"
#include "engine/log/log.h"
#include "engine/ui/ui.h"

namespace engine {
namespace {

// Rate emission owed within this much of a whole particle counts as the whole particle, so
// frame times that add up to a second in floating point still emit the full count.
constexpr double kEmitEpsilon = 1e-6;
// Seed of systems made without a runtime (nothing random drawn from engine::Random then).
constexpr std::uint64_t kFallbackSeed = 0x6b657374726c;  // "kestrl"

Color Multiply(const Color& a, const Color& b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

// Every particle system below root other than self (fn(ParticleSystem&) -> false stops).
template <class F>
void VisitChildSystems(const GameObject& root, const ParticleSystem* self, F&& fn) {
  root.VisitTree(false, [&](const GameObject& obj) {
    for (const auto& c : obj.components()) {
      auto* ps = dynamic_cast<ParticleSystem*>(c.get());
      // Callers handle self before the walk, so it is skipped here to avoid acting on it twice.
      if (ps && ps != self && !ps->destroyed() && !fn(*ps)) return false;
    }
    return true;
  });
}

}  // namespace

bool ParticleSystem::EmissionModule::AddBurst(const ParticleBurst& burst) {
  if (burstCount_ == kMaxBursts) {
    Log::Warning("ParticleSystem: more than " + std::to_string(kMaxBursts) + " bursts; the burst at " +
                 std::to_string(burst.time) + " s is ignored");
    return false;
  }
  bursts_[burstCount_++] = burst;
  return true;
}

ParticleSystem::ParticleSystem(const ParticleSystem& other)
    : Behaviour<ParticleSystem, MeshGraphic>(other),
      main(other.main),
      emission(other.emission),
      shape(other.shape),
      colorOverLifetime(other.colorOverLifetime),
      sizeOverLifetime(other.sizeOverLifetime) {}

template <class F>
void ParticleSystem::ForSelfAndChildren(bool withChildren, F&& fn) {
  // The callback acts on one system only; passing the public withChildren methods instead would
  // walk nested subtrees repeatedly.
  fn(*this);
  if (withChildren && gameObject())
    VisitChildSystems(*gameObject(), this, [&](ParticleSystem& ps) {
      fn(ps);
      return true;
    });
}

void ParticleSystem::Play(bool withChildren) {
  ForSelfAndChildren(withChildren, [](ParticleSystem& ps) { ps.PlayOne(); });
}

void ParticleSystem::PlayOne() {
  if (paused_) {
    paused_ = false;
    return;
  }
  // A finished cycle still waiting for its last particles counts as playing, so Play does not
  // restart it.
  if (!playing_) Restart();
}

void ParticleSystem::Pause(bool withChildren) {
  ForSelfAndChildren(withChildren, [](ParticleSystem& ps) {
    // A stopped, empty system is not marked paused; otherwise the next Play would merely clear the
    // flag and never reach Restart.
    if (ps.IsAlive(false)) ps.paused_ = true;
  });
}

void ParticleSystem::Stop(bool withChildren, ParticleStopBehavior behavior) {
  ForSelfAndChildren(withChildren, [behavior](ParticleSystem& ps) {
    ps.playing_ = false;
    ps.emitting_ = false;
    ps.paused_ = false;
    if (behavior == ParticleStopBehavior::StopEmittingAndClear) ps.particles_.clear();
  });
}

void ParticleSystem::Clear(bool withChildren) {
  ForSelfAndChildren(withChildren, [](ParticleSystem& ps) { ps.particles_.clear(); });
}

bool ParticleSystem::IsAlive(bool withChildren) const {
  if (playing_ || !particles_.empty()) return true;
  if (!withChildren || !gameObject()) return false;
  bool alive = false;
  VisitChildSystems(*gameObject(), this, [&](ParticleSystem& ps) {
    alive = ps.IsAlive(false);
    return !alive;
  });
  return alive;
}

void ParticleSystem::Restart() {
  // Live particles are kept: a system stopped with StopEmitting and played again emits alongside
  // the old ones.
  time_ = 0.0;
  emitDebt_ = 0.0;
  if (main.randomSeed != 0) rng_ = main.randomSeed;
  else rng_ = Runtime::Current() ? Runtime::Current()->rng()() : kFallbackSeed;
  playing_ = true;
  emitting_ = true;
  paused_ = false;
  Reserve();
}

// A negative maxParticles becomes 0, which also keeps the casts to size_t from wrapping to a huge
// limit.
int ParticleSystem::Limit() const { return std::clamp(main.maxParticles, 0, kMaxParticlesLimit); }

void ParticleSystem::Reserve() {
  const auto limit = static_cast<std::size_t>(Limit());
  if (particles_.capacity() < limit) particles_.reserve(limit);
}

void ParticleSystem::Emit(int count) {
  for (int i = 0; i < count; ++i) Spawn(0.0f);
}

void ParticleSystem::Simulate(float seconds) {
  // The negated test rejects NaN as well as zero and negative steps.
  if (paused_ || !(seconds > 0.0f)) return;
  Age(seconds);
  const auto limit = static_cast<std::size_t>(Limit());
  if (particles_.size() > limit) particles_.resize(limit);  // maxParticles lowered at run time

  // The minimum keeps the loop below advancing: a looping cycle of length 0 would never use up
  // remaining.
  const double duration = std::max(static_cast<double>(main.duration), static_cast<double>(kMinDuration));
  double remaining = seconds;
  // One step may cross several cycles. With duration 1, time_ 0.9 and a step of 0.25, the first
  // pass covers 0.9 to 1.0 with 0.15 left over, and the second covers 0 to 0.15.
  while (emitting_ && remaining > 0.0) {
    if (time_ >= duration) {
      if (!main.loop) {
        emitting_ = false;
        break;
      }
      time_ = 0.0;
    }
    const double from = time_;
    const bool reachesEnd = remaining >= duration - from;
    const double to = reachesEnd ? duration : from + remaining;
    remaining = reachesEnd ? remaining - (duration - from) : 0.0;
    EmitOver(from, to, remaining);
    time_ = to;
  }
  // A non-looping cycle ends in the frame that reaches its end.
  if (emitting_ && !main.loop && time_ >= duration) emitting_ = false;
  if (playing_ && !emitting_ && particles_.empty()) playing_ = false;
}

void ParticleSystem::EmitOver(double from, double to, double after) {
  if (!emission.enabled) return;
  const double length = to - from;
  // True when this stretch finishes the cycle, so a burst timed exactly at the duration has no
  // later stretch to fire in.
  const bool cycleEnd = !(to < std::max(static_cast<double>(main.duration), static_cast<double>(kMinDuration)));
  for (const ParticleBurst& burst : emission.bursts()) {
    const int cycles = std::max(burst.cycles, 0);
    const double interval = std::max(static_cast<double>(burst.interval), 0.0);
    // Skip the firings that lie before this stretch.
    int c = interval > 0.0
                ? static_cast<int>(std::clamp(std::floor((from - burst.time) / interval), 0.0, static_cast<double>(cycles)))
                : 0;
    for (; c < cycles; ++c) {
      const double at = burst.time + interval * c;
      // A firing exactly at `to` waits for the next stretch, where it equals `from`, so it fires
      // once; at the cycle's end it fires now.
      if (at > to || (at == to && !cycleEnd)) break;
      // The skip rounds down, so it can land one firing early: time 0, interval 0.1 and from 0.35
      // start at c = 3 (0.3), which is dropped here.
      if (at < from) continue;
      // A draw is made only below probability 1, so certain bursts leave the random sequence
      // untouched.
      if (burst.probability < 1.0f && !(NextUnit() < burst.probability)) continue;
      const auto age = static_cast<float>(to - at + after);
      for (int k = 0; k < burst.count; ++k) Spawn(age);
    }
  }
  const double rate = emission.rateOverTime;
  if (!(rate > 0.0) || length <= 0.0) return;
  const double owedBefore = emitDebt_;
  emitDebt_ += rate * length;
  const auto due = static_cast<long>(std::floor(emitDebt_ + kEmitEpsilon));
  // The epsilon can round a debt just under a whole number up, which would leave a tiny negative
  // remainder.
  emitDebt_ = std::max(0.0, emitDebt_ - static_cast<double>(due));
  for (long k = 0; k < due; ++k) {
    // The k-th particle is owed once the debt reaches k + 1.
    const double born = std::clamp((static_cast<double>(k + 1) - owedBefore) / rate, 0.0, length);
    // With rate 10, 0.5 owed and a length of 0.25, three are due, born at 0.05, 0.15 and 0.25, so
    // aged 0.2, 0.1 and 0 plus `after`.
    Spawn(static_cast<float>(length - born + after));
  }
}

void ParticleSystem::Spawn(float age) {
  // The draws are made whether or not the particle is kept, so a run repeats exactly.
  const float lifetime = std::max(main.startLifetime.At(NextUnit()), 1e-4f);
  const float speed = main.startSpeed.At(NextUnit());
  const float size = main.startSize.At(NextUnit());
  const float angle = (shape.direction + (NextUnit() - 0.5f) * shape.spread) * Mathf::Deg2Rad;
  // The square root spreads starts evenly over the disc's area; a plain draw would crowd the
  // centre.
  const float radius = shape.radius * std::sqrt(NextUnit());
  const float around = NextUnit() * 2.0f * Mathf::PI;
  const auto limit = static_cast<std::size_t>(Limit());
  if (particles_.size() >= limit || age >= lifetime) return;
  Reserve();
  Particle p;
  p.lifetime = lifetime;
  p.startSize = size;
  p.startColor = main.startColor;
  p.position = {radius * std::cos(around), radius * std::sin(around)};
  p.velocity = Vec2{std::cos(angle), std::sin(angle)} * speed;
  // Born `age` seconds before the end of the step: catch up with the others.
  p.age = age;
  // Velocity changes before position, the same order as in Age.
  p.velocity.y -= main.gravity * age;
  p.position = p.position + p.velocity * age;
  particles_.push_back(p);
}

void ParticleSystem::Age(float seconds) {
  const Vec2 pull{0.0f, -main.gravity * seconds};
  std::size_t kept = 0;
  for (Particle& p : particles_) {
    p.age += seconds;
    if (p.age >= p.lifetime) continue;
    p.velocity = p.velocity + pull;
    p.position = p.position + p.velocity * seconds;
    // Survivors move down over the dead in place, keeping their order; the resize then only
    // shrinks, so nothing is allocated.
    particles_[kept++] = p;
  }
  particles_.resize(kept);
}

float ParticleSystem::NextUnit() {
  // SplitMix64: small state, so copies and pools stay cheap.
  rng_ += 0x9E3779B97F4A7C15ull;
  std::uint64_t z = rng_;
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  z ^= z >> 31;
  // The top 24 bits fit a float exactly, so the largest result is 1 - 2^-24 and never rounds up to
  // 1.
  return static_cast<float>(z >> 40) * (1.0f / 16777216.0f);
}

Color ParticleSystem::CurrentColor(const Particle& p) const {
  if (!colorOverLifetime.enabled) return p.startColor;
  // Age stays below lifetime for kept particles, so the ratio is under 1; a gradient without keys
  // gives white, leaving the start colour unchanged.
  return Multiply(p.startColor, colorOverLifetime.color.Evaluate(p.age / p.lifetime, Color::white()));
}

float ParticleSystem::CurrentSize(const Particle& p) const {
  if (!sizeOverLifetime.enabled) return p.startSize;
  return p.startSize * sizeOverLifetime.size.Evaluate(p.age / p.lifetime, 1.0f);
}

void ParticleSystem::OnEnable() {
  // Children are left out; each follows its own playOnAwake.
  if (main.playOnAwake) Play(false);
}

void ParticleSystem::OnDisable() { Stop(false, ParticleStopBehavior::StopEmittingAndClear); }

void ParticleSystem::Update() {
  Simulate(main.useUnscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime());
}

void ParticleSystem::PopulateMesh(const Canvas& canvas, QuadMesh& mesh) const {
  if (particles_.empty()) return;
  // The object's frame in canvas units: origin and the two unit axes (turned and scaled).
  const Transform& t = transform();
  const Vec2 origin = UI::LocalToCanvas(t, canvas, {0.0f, 0.0f});
  // Subtracting the origin removes the translation, leaving only the turn and scale.
  const Vec2 axisX = UI::LocalToCanvas(t, canvas, {1.0f, 0.0f}) - origin;
  const Vec2 axisY = UI::LocalToCanvas(t, canvas, {0.0f, 1.0f}) - origin;
  // Room for the worst case, as invisible particles are skipped below.
  mesh.Reserve(mesh.quadCount() + particles_.size());
  for (const Particle& p : particles_) {
    const float size = CurrentSize(p);
    const Color color = CurrentColor(p);
    if (size <= 0.0f || color.a <= 0.0f) continue;
    const Vec2 centre = origin + axisX * p.position.x + axisY * p.position.y;
    const Vec2 hx = axisX * (size * 0.5f);
    const Vec2 hy = axisY * (size * 0.5f);
    mesh.AddQuad(centre - hx - hy, centre + hx - hy, centre + hx + hy, centre - hx + hy, color);
  }
}

}  // namespace engine
