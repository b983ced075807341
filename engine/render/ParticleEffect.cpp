/*
 * Steps a list of live particles once per frame. Play resets the emission clock and emits a burst;
 * Update passes the frame time to Simulate, which ages and moves the particles, emits what the
 * rate owes, then checks whether the play has ended. Positions are stored in the frame worldSpace
 * selects, so changing that flag with particles in the air makes them be read in the wrong frame.
 */
#include "engine/render/ParticleEffect.h"

#include <algorithm>
#include <cmath>

#include "engine/math/Random.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/time/Time.h"

namespace lf {

namespace {
constexpr float kTwoPi = 6.28318530718f;
}  // namespace

void ParticleEffect::VisitFields(FieldVisitor& v) {
  Field(v, "playOnAwake", playOnAwake);
  Field(v, "loop", loop);
  Field(v, "duration", duration);
  Field(v, "burst", burst);
  Field(v, "rate", rate);
  Field(v, "lifetimeMin", lifetimeMin);
  Field(v, "lifetimeMax", lifetimeMax);
  Field(v, "speedMin", speedMin);
  Field(v, "speedMax", speedMax);
  Field(v, "direction", direction);
  Field(v, "spread", spread);
  Field(v, "radius", radius);
  Field(v, "gravity", gravity);
  Field(v, "startSize", startSize);
  Field(v, "endSize", endSize);
  Field(v, "startColor", startColor);
  Field(v, "endColor", endColor);
  Field(v, "shape", shape);
  Field(v, "additive", additive);
  Field(v, "worldSpace", worldSpace);
  Field(v, "maxParticles", maxParticles);
  Field(v, "destroyOnEnd", destroyOnEnd);
}

void ParticleEffect::OnEnable() {
  EnabledList<ParticleEffect>::Add(this);
  if (playOnAwake) Play();
}

void ParticleEffect::OnDisable() { EnabledList<ParticleEffect>::Remove(this); }
ParticleEffect::~ParticleEffect() { EnabledList<ParticleEffect>::Remove(this); }

void ParticleEffect::Update() { Simulate(Time::DeltaTime()); }

void ParticleEffect::Play() {
  emitting_ = true;
  played_ = true;
  emitTime_ = 0.0f;
  emitCarry_ = 0.0f;
  Emit(burst);
}

void ParticleEffect::Stop() { emitting_ = false; }

void ParticleEffect::Clear() { particles_.clear(); }

void ParticleEffect::Emit(int count) {
  for (int i = 0; i < count; ++i) Spawn();
}

void ParticleEffect::Simulate(float dt) {
  // A zero step also skips the end-of-play check, so a frozen effect does not destroy itself.
  if (dt <= 0.0f) return;
  Vec3 down(0.0f, -1.0f, 0.0f);
  // Turns world down into the object's frame, so local particles still fall straight down when the
  // object is tilted.
  if (!worldSpace) down = glm::inverse(transform().Rotation()) * down;
  for (size_t i = 0; i < particles_.size();) {
    Particle& p = particles_[i];
    p.age += dt;
    if (p.age >= p.lifetime) {
      // The last particle fills the gap and i stays put, so the moved one is still stepped in this
      // pass. List order is not kept.
      p = particles_.back();
      particles_.pop_back();
      continue;
    }
    p.velocity += down * (gravity * dt);
    p.position += p.velocity * dt;
    ++i;
  }

  if (emitting_) {
    float cycle = std::max(duration, 0.0f);
    // Only time inside the cycle earns particles: duration 0.5, rate 10 and a first step of 0.75
    // earn 5, not 7.5.
    float before = std::min(emitTime_, cycle);
    emitTime_ += dt;
    emitCarry_ += std::max(rate, 0.0f) * (std::min(emitTime_, cycle) - before);
    // Whole particles go out now and the fraction waits: 1.25 owed emits 1 and carries 0.25.
    int owed = static_cast<int>(emitCarry_);
    emitCarry_ -= static_cast<float>(owed);
    Emit(owed);
    if (emitTime_ >= cycle) {
      if (loop && cycle > 0.0f) {
        // Keeps the overshoot so loops do not drift; a step spanning several cycles still gives
        // one burst.
        emitTime_ = std::fmod(emitTime_, cycle);
        Emit(burst);
      } else {
        emitting_ = false;
      }
    }
  }

  // Needs a started play, so particles from a bare Emit never trigger the destroy.
  if (played_ && !emitting_ && particles_.empty()) {
    played_ = false;
    if (destroyOnEnd && gameObject().GetScene()) gameObject().GetScene()->Destroy(&gameObject());
  }
}

Vec3 ParticleEffect::RandomDirection() {
  float len = glm::length(direction);
  Vec3 axis = len > 1e-6f ? direction / len : Vec3(0.0f, 1.0f, 0.0f);
  float cosMax = std::cos(glm::radians(std::clamp(spread, 0.0f, 180.0f)));
  // Drawing the cosine evenly, not the angle, spreads directions evenly over the cone instead of
  // crowding its axis. A spread of 180 gives -1..1, the full sphere.
  float cosTheta = Random::Range(cosMax, 1.0f);
  float sinTheta = std::sqrt(std::max(0.0f, 1.0f - cosTheta * cosTheta));
  float phi = Random::Range(0.0f, kTwoPi);
  // A helper nearly parallel to the axis would give a cross product too short to normalise, so a
  // near-vertical axis uses x.
  Vec3 helper = std::abs(axis.y) < 0.99f ? Vec3(0.0f, 1.0f, 0.0f) : Vec3(1.0f, 0.0f, 0.0f);
  Vec3 u = glm::normalize(glm::cross(helper, axis));
  Vec3 w = glm::cross(axis, u);
  return axis * cosTheta + (u * std::cos(phi) + w * std::sin(phi)) * sinTheta;
}

void ParticleEffect::Spawn() {
  // Returns before any random draw, so the cap also shifts what later draws yield.
  if (static_cast<int>(particles_.size()) >= maxParticles) return;
  Particle p;
  Vec3 dir = RandomDirection();
  float speed = Random::Range(speedMin, speedMax);
  Vec3 offset(0.0f);
  if (radius > 0.0f) offset = Random::InsideUnitSphere() * radius;
  p.lifetime = std::max(Random::Range(lifetimeMin, lifetimeMax), 1e-3f);
  if (worldSpace) {
    p.position = transform().TransformPoint(offset);
    p.velocity = transform().TransformDirection(dir) * speed;
  } else {
    p.position = offset;
    p.velocity = dir * speed;
  }
  particles_.push_back(p);
}

Vec3 ParticleEffect::WorldPosition(const Particle& p) const {
  return worldSpace ? p.position : transform().TransformPoint(p.position);
}

Vec4 ParticleEffect::ColorOf(const Particle& p) const {
  float t = std::clamp(p.Life01(), 0.0f, 1.0f);
  return startColor + (endColor - startColor) * t;
}

float ParticleEffect::SizeOf(const Particle& p) const {
  float t = std::clamp(p.Life01(), 0.0f, 1.0f);
  return startSize + (endSize - startSize) * t;
}

}  // namespace lf
