#pragma once
// ParticleEffect: bursts and short emissions of small camera-facing quads (sparks, flashes,
// pickup bursts, explosions). Simulation is game logic and runs headless too: it steps in
// Update with the scaled frame time, so a time scale of 0 freezes it. Its particles draw from
// the process's seeded Random, so a run with the same seed sends them the same way. Drawing
// is left to the renderer.
//
// Lifecycle: OnEnable plays it when `playOnAwake` is set. Play() starts a new emission: a
// burst at once, then `rate` particles per second for `duration` seconds (again and again when
// `loop` is set); particles already in the air fly on. A play ends when its emission is over
// and its last particle has died; with `destroyOnEnd` the effect's object then destroys
// itself (at the end of that frame).
#include <vector>

#include "engine/math/Types.h"
#include "engine/scene/Component.h"
#include "engine/scene/SceneHeap.h"

namespace lf {

enum class ParticleShape { Round, Square };

template <>
struct EnumNames<ParticleShape> {
  static constexpr const char* names[] = {"Round", "Square"};
};

struct Particle {
  Vec3 position;  // world units; in the object's frame when the effect is not in world space
  Vec3 velocity;  // units per second, same frame as the position
  float age = 0.0f;
  float lifetime = 1.0f;
  float Life01() const { return lifetime > 0.0f ? age / lifetime : 1.0f; }
};

class ParticleEffect final : public Component {
  LF_COMPONENT(ParticleEffect)

 public:
  bool playOnAwake = true;
  bool loop = false;
  float duration = 0.1f;      // seconds of emission per play (per cycle when looping)
  int burst = 12;             // particles emitted when a play (or a loop cycle) starts
  float rate = 0.0f;          // particles per second during the emission
  float lifetimeMin = 0.4f;   // seconds
  float lifetimeMax = 0.8f;
  float speedMin = 2.0f;      // units per second
  float speedMax = 4.0f;
  Vec3 direction{0.0f, 1.0f, 0.0f};  // centre of the emission cone, in the object's axes
  float spread = 45.0f;       // half angle of the cone, degrees; 180 sends them everywhere
  float radius = 0.0f;        // particles start within this distance of the object
  float gravity = 0.0f;       // downward acceleration, units per second squared
  float startSize = 0.3f;     // quad width at birth, units
  float endSize = 0.0f;       // ... at death
  Vec4 startColor{1.0f, 1.0f, 1.0f, 1.0f};
  Vec4 endColor{1.0f, 1.0f, 1.0f, 0.0f};
  ParticleShape shape = ParticleShape::Round;
  bool additive = false;      // glowing: colours add up instead of covering each other
  bool worldSpace = true;     // false: particles move with the object
  int maxParticles = 100;     // live particles at most; the rest of an emission is dropped
  bool destroyOnEnd = false;

  void VisitFields(FieldVisitor& v) override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;
  ~ParticleEffect() override;

  void Play();
  // Ends the emission; particles in the air live out their lives.
  void Stop();
  // Removes every particle now.
  void Clear();
  // Emits `count` particles now, outside any play.
  void Emit(int count);
  // Advances by `dt` seconds: ages, moves and removes particles, emits, ends the play.
  void Simulate(float dt);

  bool IsEmitting() const { return emitting_; }
  // Emitting or with particles in the air.
  bool IsAlive() const { return emitting_ || !particles_.empty(); }
  size_t ParticleCount() const { return particles_.size(); }
  // On the SceneHeap, as effects come and go with what spawns them.
  using ParticleList = std::vector<Particle, SceneAllocator<Particle>>;
  const ParticleList& Particles() const { return particles_; }

  // A particle's look now, from its age.
  Vec3 WorldPosition(const Particle& p) const;
  Vec4 ColorOf(const Particle& p) const;
  float SizeOf(const Particle& p) const;

 private:
  void Spawn();
  Vec3 RandomDirection();

  ParticleList particles_;
  bool emitting_ = false;
  bool played_ = false;  // a play has started and not yet ended
  float emitTime_ = 0.0f;
  float emitCarry_ = 0.0f;  // fractional particles owed by `rate`
};

}  // namespace lf
