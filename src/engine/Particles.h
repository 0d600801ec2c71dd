#pragma once
// A simple particle emitter: particles leave the object's position at `emissionRate` per second
// (plus `burst` at start) within a cone around `direction`, fall with `gravity`, grow from
// startSize to endSize and fade from startColor to endColor over their lifetime. It is
// simulated in update with a random generator of its own, seeded from the object's id, so it
// never moves the game's Random. Particles live in world space; the renderer draws them.
// With `frames`, each particle plays them from its birth, `frameTime` seconds each, in a loop.
// Code may also add particles of its own making (add): they move, age and go like the rest.
#include <random>
#include <vector>

#include "engine/Component.h"

namespace bh {

class ParticleSystem : public Component {
  BH_COMPONENT(ParticleSystem)
 public:
  Sprite sprite;                 // none: a small square in the particle colour
  float emissionRate = 10.0f;    // particles per second; 0 stops emitting (live ones finish)
  int burst = 0;                 // emitted at once when the system starts
  float lifetime = 0.5f;         // seconds
  float startSpeedMin = 0.5f;    // units per second
  float startSpeedMax = 1.5f;
  Vec2 direction{0, 1};          // centre of the emission cone (local: mirrors with the object)
  float spread = 180.0f;         // cone width, degrees (360 = all around)
  Vec2 gravity{0, 0};            // units per second squared
  float startSize = 0.25f;       // units
  float endSize = 0.25f;
  Color startColor = Color::white();
  Color endColor{1, 1, 1, 0};
  int maxParticles = 200;
  int sortingOrder = 0;
  Vec2 offset;                   // emission point relative to the object (local units)
  std::vector<Sprite> frames;    // not empty: each particle plays these instead of `sprite`
  float frameTime = 0.1f;        // seconds per frame

  struct Particle {
    Vec2 position;
    Vec2 velocity;
    float age = 0;
    float life = 1;
  };
  void setEmissionRate(float r) { emissionRate = r; }
  const std::vector<Particle>& particles() const { return particles_; }
  float sizeOf(const Particle& p) const;
  const Sprite& spriteOf(const Particle& p) const;
  // A particle made by the caller, past maxParticles too.
  void add(const Particle& p) { particles_.push_back(p); }
  Color colorOf(const Particle& p) const;
  void emit(int count);
  void clear() { particles_.clear(); }

  void awake() override;
  void start() override;
  void update() override;

 private:
  std::vector<Particle> particles_;
  std::mt19937 rng_;
  float carry_ = 0;  // fraction of a particle owed from earlier frames
};

}  // namespace bh
