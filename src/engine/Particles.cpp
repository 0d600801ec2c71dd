/*
 * Emits, moves and retires particles, and works out how each one looks. Awake seeds the generator
 * that emit draws from, start releases the burst, and update then ages and moves the live
 * particles, drops the expired ones and emits new ones. Size, colour and picture are not stored:
 * they are derived from a particle's age on request, so changing those settings also alters
 * particles already in flight.
 */
#include "engine/Particles.h"

#include "engine/Registry.h"

#include <cmath>

namespace bh {

void ParticleSystem::describe(ClassBuilder<ParticleSystem>& c) {
  c.summary("A particle emitter (dust, sparkles): particles leave the object in a cone, fall, grow and fade.")
      .field("sprite", &ParticleSystem::sprite, "picture of one particle; none: a small square in the particle colour")
      .field("emissionRate", &ParticleSystem::emissionRate,
             "particles per second; 0 stops emitting (live particles finish)")
      .field("burst", &ParticleSystem::burst, "particles emitted at once when the emitter starts")
      .field("lifetime", &ParticleSystem::lifetime, "seconds a particle lives")
      .field("startSpeedMin", &ParticleSystem::startSpeedMin, "slowest start speed, units/s")
      .field("startSpeedMax", &ParticleSystem::startSpeedMax, "fastest start speed, units/s")
      .field("direction", &ParticleSystem::direction, "centre of the emission cone (mirrors with the object)")
      .field("spread", &ParticleSystem::spread, "width of the emission cone, degrees (360: all around)")
      .field("gravity", &ParticleSystem::gravity, "acceleration of every particle, units/s²")
      .field("startSize", &ParticleSystem::startSize, "particle size at birth, units")
      .field("endSize", &ParticleSystem::endSize, "particle size at the end of its life, units")
      .field("startColor", &ParticleSystem::startColor, "particle colour at birth")
      .field("endColor", &ParticleSystem::endColor, "particle colour at the end of its life")
      .field("maxParticles", &ParticleSystem::maxParticles, "most particles alive at once")
      .field("sortingOrder", &ParticleSystem::sortingOrder, "draw order among sprites (higher draws in front)")
      .field("offset", &ParticleSystem::offset, "emission point from the object's position, units")
      .field("frames", &ParticleSystem::frames,
             "pictures each particle plays in a loop from its birth, in place of `sprite` (empty: `sprite`)")
      .field("frameTime", &ParticleSystem::frameTime, "seconds each of `frames` shows")
      .op("clear", &ParticleSystem::clear, "removes every live particle at once");
}
BH_REGISTER_COMPONENT(ParticleSystem)

void ParticleSystem::awake() {
  // Seeded from the object's id: reproducible per run and independent of the game's Random.
  uint64_t id = gameObject().id();
  // The product's low 32 bits depend only on the id's low half; the xor brings in the high half
  // before the cast cuts it off.
  rng_.seed(static_cast<uint32_t>(id * 2654435761u ^ (id >> 32)) + 0x9e3779b9u);
}

void ParticleSystem::start() { emit(burst); }

float ParticleSystem::sizeOf(const Particle& p) const { return lerp(startSize, endSize, p.age / p.life); }

const Sprite& ParticleSystem::spriteOf(const Particle& p) const {
  if (frames.empty()) return sprite;
  // With three frames of 0.1 s, age 0.35 gives 3.5, cut to 3, and 3 % 3 shows frame 0 again. A
  // frameTime of zero or less holds the first frame.
  const float shown = frameTime > 0 ? p.age / frameTime : 0;
  return frames[static_cast<size_t>(shown >= 0 ? shown : 0) % frames.size()];
}

Color ParticleSystem::colorOf(const Particle& p) const {
  float t = p.age / p.life;
  return {lerp(startColor.r, endColor.r, t), lerp(startColor.g, endColor.g, t), lerp(startColor.b, endColor.b, t),
          lerp(startColor.a, endColor.a, t)};
}

void ParticleSystem::emit(int count) {
  // A zero lifetime would make sizeOf and colorOf divide by zero.
  if (count <= 0 || lifetime <= 0) return;
  Affine w = transform().worldMatrix();
  Vec2 origin = w.apply({offset.x, offset.y, 0}).xy();
  Vec2 dir = w.applyLinear({direction.x, direction.y, 0}).xy();
  float base = std::atan2(dir.y, dir.x);
  std::uniform_real_distribution<float> unit(0.0f, 1.0f);
  // Particles over the cap are dropped, not owed: update has already taken them off carry_.
  for (int i = 0; i < count && static_cast<int>(particles_.size()) < maxParticles; ++i) {
    // A spread of 180 turns draws from 0 to 1 into -90 to +90 degrees around base.
    float a = base + (unit(rng_) - 0.5f) * spread * kDegToRad;
    float s = startSpeedMin + (startSpeedMax - startSpeedMin) * unit(rng_);
    particles_.push_back({origin, {std::cos(a) * s, std::sin(a) * s}, 0.0f, lifetime});
  }
}

void ParticleSystem::update() {
  float dt = time().deltaTime();
  if (dt <= 0) return;  // paused: the dust hangs where it is
  for (auto& p : particles_) {
    p.age += dt;
    // Velocity changes first, so the move already uses it: from rest, gravity -10 and dt 0.1 give
    // velocity -1 and a move of -0.1.
    p.velocity += gravity * dt;
    p.position += p.velocity * dt;
  }
  // Runs before emit so that expired particles free their places under maxParticles in the same
  // frame.
  std::erase_if(particles_, [](const Particle& p) { return p.age >= p.life; });
  if (emissionRate > 0) {
    // At 10 per second and dt 0.25, carry_ reaches 2.5: two are emitted and 0.5 stays, so the next
    // such frame emits three.
    carry_ += emissionRate * dt;
    int n = static_cast<int>(carry_);
    carry_ -= n;
    emit(n);
  } else {
    carry_ = 0;
  }
}

}  // namespace bh
