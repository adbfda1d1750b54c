// engine/particles/particle_system: a pooled particle emitter drawn as quads on its canvas.
//
//   auto* ps = obj->AddComponent<engine::ParticleSystem>();      under a Canvas
//   ps->main.duration = 1; ps->main.loop = false;
//   ps->main.startLifetime = {0.4f, 0.8f}; ps->main.startSpeed = {150, 300}; ps->main.startSize = 12;
//   ps->main.startColor = colour;        settable at any time: particles born later take it
//   ps->main.gravity = 400;              units per second squared towards the object's -y
//   ps->emission.rateOverTime = 0; ps->emission.AddBurst({.time = 0, .count = 30});
//   ps->shape.direction = 90; ps->shape.spread = 360; ps->shape.radius = 10;
//   ps->colorOverLifetime = {true, Gradient{{0, white}, {1, clear}}};
//   ps->sizeOverLifetime = {true, Curve{{0, 1}, {1, 0.2f}}};
//   ps->texture = sprite; ps->blend = MeshBlend::Additive;   (MeshGraphic; colour quads without)
//
// Units are those of the object's local frame (canvas units under a canvas scaler); particles
// live in that frame, so they move, turn and scale with their object. Only a particle system
// under a Canvas is drawn, in the canvas' order like any Graphic; color() tints all particles.
//
// Life cycle
//   Play(withChildren)       starts a stopped system from the top of its cycle, resumes a paused
//                            one; a playing one goes on. main.playOnAwake plays it at OnEnable.
//   Stop(withChildren, how)  ends emission; StopEmitting lets live particles finish their lives,
//                            StopEmittingAndClear removes them too
//   Pause / Clear            freeze everything / remove the live particles (state unchanged)
//   Emit(n)                  n particles now, in any state (dropped beyond maxParticles)
//   A non-looping system stops emitting after main.duration and stops once its particles died.
//   Deactivating the object (or disabling the component) stops and clears it.
//   isPlaying()   emitting, or waiting for the particles of a finished cycle
//   isEmitting()  within its cycle and not paused
//   isPaused()
//   IsAlive()     playing or with live particles (the children too when withChildren)
//   isStopped()   not playing, not paused, no live particles: done
//
// Simulation: Update advances by the scaled frame time (main.useUnscaledTime: unscaled);
// Simulate(seconds) advances by hand. Emission is exact: rate r over t seconds emits floor(r t)
// particles however the time is cut into frames; bursts fire once per cycle at their times;
// particles born inside a frame are aged by the part of the frame after their birth.
// Random draws come from the system's own generator: main.randomSeed, or (0) a seed taken from
// engine::Random at each Play, so a seeded run repeats.
//
// Pooling: particles live in one buffer of main.maxParticles, made at the first Play and reused;
// emitting, dying and drawing never allocate. Copies (Instantiate, templates) take every
// setting and start with no particles, stopped.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "engine/core/math.h"
#include "engine/particles/particle_curves.h"
#include "engine/ui/mesh_graphic.h"

namespace engine {

enum class ParticleStopBehavior { StopEmitting, StopEmittingAndClear };

class ParticleSystem final : public Behaviour<ParticleSystem, MeshGraphic> {
 public:
  static constexpr int kDefaultMaxParticles = 256;
  static constexpr int kMaxParticlesLimit = 100000;  // maxParticles above this is cut to it
  static constexpr std::size_t kMaxBursts = 8;       // bursts per emission module
  static constexpr float kMinDuration = 0.01f;       // a shorter cycle is run as this long

  struct MainModule {
    float duration = 1.0f;                   // seconds of one emission cycle
    bool loop = true;
    bool playOnAwake = true;
    bool useUnscaledTime = false;
    ParticleRange startLifetime{1.0f};       // seconds
    ParticleRange startSpeed{200.0f};        // units per second
    ParticleRange startSize{16.0f};          // units, the edge of the quad
    Color startColor = Color::white();
    float gravity = 0.0f;                    // units per second squared, towards local -y
    int maxParticles = kDefaultMaxParticles;
    std::uint32_t randomSeed = 0;            // 0: a fresh seed from engine::Random at each Play
  };

  struct EmissionModule {
    bool enabled = true;
    float rateOverTime = 10.0f;              // particles per second

    bool AddBurst(const ParticleBurst& burst);  // false (warning) beyond kMaxBursts
    void ClearBursts() { burstCount_ = 0; }
    std::span<const ParticleBurst> bursts() const { return {bursts_.data(), burstCount_}; }

   private:
    std::array<ParticleBurst, kMaxBursts> bursts_{};
    std::size_t burstCount_ = 0;
  };

  struct ShapeModule {
    float direction = 90.0f;  // degrees, 0 = local +x, 90 = local +y
    float spread = 50.0f;     // full angle of the cone of directions, degrees (360: all around)
    float radius = 0.0f;      // particles start anywhere in a disc of this radius
  };

  struct ColorOverLifetimeModule {
    bool enabled = false;
    Gradient color;           // multiplies the start colour
  };

  struct SizeOverLifetimeModule {
    bool enabled = false;
    Curve size;               // multiplies the start size
  };

  struct Particle {
    Vec2 position;            // local units from the object's pivot
    Vec2 velocity;            // units per second
    float age = 0.0f;
    float lifetime = 1.0f;
    float startSize = 1.0f;
    Color startColor;
  };

  MainModule main;
  EmissionModule emission;
  ShapeModule shape;
  ColorOverLifetimeModule colorOverLifetime;
  SizeOverLifetimeModule sizeOverLifetime;

  ParticleSystem() = default;
  ParticleSystem(const ParticleSystem& other);  // settings only: no particles, stopped
  ParticleSystem& operator=(const ParticleSystem&) = delete;

  void Play(bool withChildren = true);
  void Pause(bool withChildren = true);
  void Stop(bool withChildren = true, ParticleStopBehavior behavior = ParticleStopBehavior::StopEmitting);
  void Clear(bool withChildren = true);
  void Emit(int count);
  void Simulate(float seconds);

  bool IsAlive(bool withChildren = true) const;
  bool isPlaying() const { return playing_ && !paused_; }
  bool isEmitting() const { return emitting_ && !paused_; }
  bool isPaused() const { return paused_; }
  bool isStopped() const { return !playing_ && !paused_ && particles_.empty(); }
  int particleCount() const { return static_cast<int>(particles_.size()); }
  std::span<const Particle> particles() const { return particles_; }
  float time() const { return static_cast<float>(time_); }  // seconds into the current cycle
  std::size_t capacity() const { return particles_.capacity(); }

  // Colour and size of a live particle now, after the over-lifetime modules.
  Color CurrentColor(const Particle& p) const;
  float CurrentSize(const Particle& p) const;

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;
  void PopulateMesh(const Canvas& canvas, QuadMesh& mesh) const override;

 private:
  template <class F>
  void ForSelfAndChildren(bool withChildren, F&& fn);
  void PlayOne();
  void Restart();
  void Reserve();
  int Limit() const;
  void Age(float seconds);
  // Emission over [from, to) of the cycle; `after` seconds of the step remain once `to` is reached.
  void EmitOver(double from, double to, double after);
  void Spawn(float age);
  float NextUnit();  // uniform in [0, 1)

  std::vector<Particle> particles_;
  double time_ = 0.0;        // seconds into the cycle
  double emitDebt_ = 0.0;    // rate emission owed, in particles (fraction carried across frames)
  std::uint64_t rng_ = 0;
  bool playing_ = false;
  bool emitting_ = false;
  bool paused_ = false;
};

}  // namespace engine
