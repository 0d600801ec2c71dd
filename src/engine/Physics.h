#pragma once
// 2D physics on Box2D: one world per scene, world units, gravity (0, -9.81), fixed velocity and
// position iterations (8, 3).
// - Bodies have an authored mass (default 1) that fixtures never change, so impulses mean what
//   the tuning says: turning a collider into a trigger, resizing or mirroring it keeps the mass.
//   Linear drag is Box2D's linear damping (v <- v / (1 + dt * drag)); gravity scale is Box2D's.
// - Colliders sit on their object's Rigidbody2D. The colliders of an object without one share a
//   static body of their own. Colliders follow the object's world scale and mirror: a mirrored
//   object ((0, 180, 0)) has its collider offsets flipped in x. Colliders have no friction and
//   no bounce: movers set their own velocities, and friction would hold a hero to a wall.
// - Layers: every collider takes its object's layer; a per-pair switch turns solid contacts and
//   trigger events off between two layers. Changing a switch or an object's layer re-filters
//   contacts at once (they end or begin in the next step). Probes ignore the switches and see
//   every collider on their mask, triggers and the asker's own included. Probes test the exact
//   shapes (without the collision skin Box2D keeps around polygons).
// - Contacts are queued during the step and delivered after it, to every component of both
//   objects: enter (first step touching), stay (every later step touching), exit. A pair counts
//   per collider, so a capsule's three shapes or a collider rebuilt for a mirror flip make no
//   extra events. A collision enter carries the velocities of the impact (before the solver
//   stopped it); stay and exit carry the current ones.
// - An object that is removed or deactivated gets no exit events for the contacts it had, and
//   its partners get none from it either: its contacts simply vanish. (Removal and deactivation
//   are the object's own decision; game logic that cares does its cleanup there.) When it is
//   activated again, touching pairs begin anew with enter.
// - Triggers between two non-dynamic bodies (a kinematic hero in a static trigger area) are
//   found by the engine itself after each step, since Box2D makes no such contacts, and are
//   delivered exactly like the others.
// - Moving a transform (or its parent) teleports its body without changing the velocity; after
//   the step, moving bodies write their position (and, if they may rotate, their z angle) back.
// - Inactive objects have no Box2D body (it is released on deactivation and made anew, with its
//   velocity, on activation): not simulated, not seen by probes, not visited, no cost per step.
//   Rigidbody2D::body() is null meanwhile; the setters still work and apply on activation.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/Component.h"

class b2Body;
class b2Fixture;
class b2Shape;
class b2World;

namespace bh {

enum class BodyType { Dynamic, Kinematic, Static };
BH_ENUM_NAMES(BodyType, "dynamic", "kinematic", "static")

class PhysicsWorldImpl;
struct PhysicsBodySlot;

class Rigidbody2D : public Component {
  BH_COMPONENT(Rigidbody2D)
 public:
  ~Rigidbody2D() override;
  // Authored values (read when the body is created; the setters change them at run time).
  BodyType bodyType = BodyType::Dynamic;
  float mass = 1.0f;
  float gravityScale = 1.0f;
  float linearDrag = 0.0f;
  bool fixedRotation = true;
  bool interpolate = false;  // accepted from data; rendering shows the latest step

  Vec2 velocity() const;
  void setVelocity(Vec2 v);
  void setGravityScale(float g);
  float getGravityScale() const { return gravityScale; }
  void setLinearDrag(float d);
  float getLinearDrag() const { return linearDrag; }
  void setBodyType(BodyType t);
  bool isKinematic() const { return bodyType == BodyType::Kinematic; }
  void setMass(float m);
  void setFixedRotation(bool fixed);
  // Continuous force for the next step (units: mass x units / s^2).
  void addForce(Vec2 f);
  // Instant change of momentum: velocity += impulse / mass.
  void addImpulse(Vec2 impulse);
  Vec2 position() const;
  float angularVelocity() const;  // degrees per second

  b2Body* body() const { return body_; }

  void awake() override;
  void onDestroy() override;

 private:
  friend class PhysicsWorld;
  friend class PhysicsWorldImpl;
  b2Body* body_ = nullptr;
  PhysicsBodySlot* slot_ = nullptr;
  Vec2 pendingVelocity_;  // set before the body exists
};

class Collider2D : public Component {
  BH_COMPONENT_BASE(Collider2D)
 public:
  // A collider hears no contacts itself (its object's other components do): a tile layer's
  // hundreds of colliders are passed over when a contact with the layer is delivered.
  Collider2D() { ignoreContacts(); }
  ~Collider2D() override;
  Vec2 offset;
  bool isTrigger = false;

  void setTrigger(bool trigger);
  // The body this collider is on: its object's Rigidbody2D, or null for the shared static body.
  Rigidbody2D* attachedRigidbody() const;
  // World-space bounding box of the collider's shapes (its object's position while it has none).
  Vec2 boundsMin() const;
  Vec2 boundsMax() const;

  void awake() override;
  void onDestroy() override;

  // Rebuilds the fixtures after an authored shape value (offset, size, radius...) changed.
  void refresh();

  const std::vector<b2Fixture*>& fixtures() const { return fixtures_; }

 protected:
  friend class PhysicsWorld;
  friend class PhysicsWorldImpl;
  // Adds this collider's shapes to `body`, in body space: the object's world `scale` applied,
  // x offsets flipped when `mirrored`. Calls addShape for each.
  virtual void buildShapes(Vec2 scale, bool mirrored) = 0;
  // Whether mirroring changes this collider's shapes (it does not for centred ones).
  virtual bool mirrorMatters() const { return offset.x != 0.0f; }
  void addShape(const b2Shape& shape);
  // The offset in body space.
  Vec2 bodyOffset(Vec2 scale, bool mirrored) const {
    return {(mirrored ? -offset.x : offset.x) * scale.x, offset.y * scale.y};
  }
  // Reports a bad authored value once and returns the smallest size the engine accepts.
  float checkedExtent(float v, const char* what);

 private:
  std::vector<b2Fixture*> fixtures_;
  PhysicsBodySlot* slot_ = nullptr;
  uint64_t serial_ = 0;   // creation order: keeps contact delivery deterministic
  int pairRefs_ = 0;      // contact pairs that name this collider
  bool reported_ = false;
};

class BoxCollider2D : public Collider2D {
  BH_COMPONENT(BoxCollider2D)
 public:
  Vec2 size{1, 1};

 protected:
  void buildShapes(Vec2 scale, bool mirrored) override;
};

class CircleCollider2D : public Collider2D {
  BH_COMPONENT(CircleCollider2D)
 public:
  float radius = 0.5f;

 protected:
  void buildShapes(Vec2 scale, bool mirrored) override;
};

enum class CapsuleDirection { Vertical, Horizontal };
BH_ENUM_NAMES(CapsuleDirection, "vertical", "horizontal")

// Two circles and a box on the same body (Box2D 2.4 has no capsule). `size` is the full extent;
// the rounded ends have the diameter of the shorter side across `direction`. A capsule no
// longer than it is wide is one circle. The box between the ends stays inside the round
// outline, so a tile corner only ever meets a round end and cannot hold the body up.
class CapsuleCollider2D : public Collider2D {
  BH_COMPONENT(CapsuleCollider2D)
 public:
  Vec2 size{0.5f, 1.0f};
  CapsuleDirection direction = CapsuleDirection::Vertical;

 protected:
  void buildShapes(Vec2 scale, bool mirrored) override;
};

class PhysicsWorld {
 public:
  explicit PhysicsWorld(Scene& scene);
  ~PhysicsWorld();
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  static constexpr int kVelocityIterations = 8;
  static constexpr int kPositionIterations = 3;

  Vec2 gravity() const;
  void setGravity(Vec2 g);

  // Turns collisions (solid and trigger) between two layers off or back on, at once.
  void ignoreLayerCollision(int layerA, int layerB, bool ignore = true);
  bool getIgnoreLayerCollision(int layerA, int layerB) const;

  // Overlap-circle probe: a collider on a layer of `mask` overlapping the circle (which one,
  // when several do, is not specified), or null. Does not allocate. A mask of layers that hold
  // few colliders (the hero's, say), or only static ones besides few moving ones (tiles, zones),
  // is answered without walking the broadphase: the static fixtures are filed by place.
  Collider2D* overlapCircle(Vec2 center, float radius, LayerMask mask) const;
  // Every such collider, each once, in the broadphase's order.
  std::vector<Collider2D*> overlapCircleAll(Vec2 center, float radius, LayerMask mask) const;
  // The same into `out` (cleared first), which keeps its memory from call to call.
  void overlapCircleAll(Vec2 center, float radius, LayerMask mask, std::vector<Collider2D*>& out) const;
  // Axis-aligned box probe (`size` is the full extent).
  Collider2D* overlapBox(Vec2 center, Vec2 size, LayerMask mask) const;

  // Called by the scene, in frame order.
  void step(float dt);       // sync moved transforms to bodies, step, sync bodies back
  void deliverContacts();    // enter, stay, exit events of the last step
  void onActiveChanged(GameObject& o);  // enables or disables the bodies of o's subtree
  void onLayerChanged(GameObject& o);

  // Bodies currently simulated (enabled); inactive objects' bodies are not counted.
  int activeBodyCount() const;
  // Contact pairs currently touching (solid and trigger).
  int touchingPairCount() const;

  // Box2D's continuous collision sweeps, after each step, every contact of a moving dynamic
  // body with a static or kinematic one. A body whose sweeps provably find no impact (it only
  // translates, and some axis keeps each of its shapes apart from each partner at both ends of
  // the step) has its contacts left out of that pass: the result is the same, bit for bit.
  // On by default; off leaves every sweep to Box2D (for comparing the two).
  void setSkipClearSweeps(bool skip);
  bool skipsClearSweeps() const;
  // Contacts left out of the last step's sweeps.
  int sweepsLeftOut() const;

  b2World& world();

  // The scene is ending: what its components remove from now on wakes nothing.
  void close();

 private:
  friend class Rigidbody2D;
  friend class Collider2D;
  std::unique_ptr<PhysicsWorldImpl> impl_;
};

}  // namespace bh
