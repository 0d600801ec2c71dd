#pragma once
// 2D physics on Box2D: one world per scene, world units, gravity (0, -9.81).
// - Bodies have an authored mass (default 1) that fixtures never change, so impulses mean what
//   the tuning says. Linear drag is Box2D's linear damping; gravity scale is Box2D's.
// - A collider without a Rigidbody2D on its own object gets a static body of its own.
// - Layers: every collider takes its object's layer; a per-pair switch turns solid contacts and
//   trigger events off between two layers. Changing a switch or an object's layer re-filters
//   contacts at once. Probes ignore the switches and see every collider on their mask,
//   triggers and the asker's own included.
// - Contacts are queued during the step and delivered after it, to the components of both
//   objects: enter (first step touching), stay (every later step touching), exit.
// - Triggers between two non-dynamic bodies (a kinematic hero in a static trigger area) are
//   found by the engine itself after each step, since Box2D makes no such contacts.
// - Moving a transform (or its parent) teleports its body without changing the velocity.
#include <memory>
#include <vector>

#include "engine/Component.h"

class b2Body;
class b2Fixture;
class b2World;

namespace bh {

enum class BodyType { Dynamic, Kinematic, Static };
BH_ENUM_NAMES(BodyType, "dynamic", "kinematic", "static")

class PhysicsWorldImpl;

class Rigidbody2D : public Component {
  BH_COMPONENT(Rigidbody2D)
 public:
  ~Rigidbody2D() override;
  // Authored values (read when the body is created).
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
  // Continuous force for the next step (units: mass x units / s^2).
  void addForce(Vec2 f);
  // Instant change of momentum: velocity += impulse / mass.
  void addImpulse(Vec2 impulse);
  Vec2 position() const;

  b2Body* body() const { return body_; }

  void awake() override;
  void onDestroy() override;

 private:
  friend class PhysicsWorld;
  b2Body* body_ = nullptr;
  Vec2 syncedPosition_;
  float syncedAngle_ = 0;
  bool syncedMirror_ = false;
};

class Collider2D : public Component {
 public:
  ~Collider2D() override;
  Vec2 offset;
  bool isTrigger = false;

  void setTrigger(bool trigger);
  // The body this collider is on: its object's Rigidbody2D, or its own static body.
  Rigidbody2D* attachedRigidbody() const;
  // World-space bounding box of the collider.
  Vec2 boundsMin() const;
  Vec2 boundsMax() const;

  void awake() override;
  void onDestroy() override;

  // Rebuilds the fixture after an authored shape value changed.
  void refresh();

 protected:
  friend class PhysicsWorld;
  friend class Rigidbody2D;
  virtual void buildShapes(b2Body* body, Vec2 bodyOffset, bool mirrored) = 0;
  std::vector<b2Fixture*> fixtures_;
  b2Body* ownBody_ = nullptr;  // the static body made for a collider without a Rigidbody2D
};

class BoxCollider2D : public Collider2D {
  BH_COMPONENT(BoxCollider2D)
 public:
  Vec2 size{1, 1};

 protected:
  void buildShapes(b2Body* body, Vec2 bodyOffset, bool mirrored) override;
};

class CircleCollider2D : public Collider2D {
  BH_COMPONENT(CircleCollider2D)
 public:
  float radius = 0.5f;

 protected:
  void buildShapes(b2Body* body, Vec2 bodyOffset, bool mirrored) override;
};

enum class CapsuleDirection { Vertical, Horizontal };
BH_ENUM_NAMES(CapsuleDirection, "vertical", "horizontal")

// Two circles and a box on the same body (Box2D 2.4 has no capsule).
class CapsuleCollider2D : public Collider2D {
  BH_COMPONENT(CapsuleCollider2D)
 public:
  Vec2 size{0.5f, 1.0f};
  CapsuleDirection direction = CapsuleDirection::Vertical;

 protected:
  void buildShapes(b2Body* body, Vec2 bodyOffset, bool mirrored) override;
};

class PhysicsWorld {
 public:
  explicit PhysicsWorld(Scene& scene);
  ~PhysicsWorld();
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  Vec2 gravity() const;
  void setGravity(Vec2 g);

  // Turns collisions (solid and trigger) between two layers off or back on, at once.
  void ignoreLayerCollision(int layerA, int layerB, bool ignore = true);
  bool getIgnoreLayerCollision(int layerA, int layerB) const;

  // Overlap-circle probe: any collider on a layer of `mask` overlapping the circle.
  Collider2D* overlapCircle(Vec2 center, float radius, LayerMask mask) const;
  std::vector<Collider2D*> overlapCircleAll(Vec2 center, float radius, LayerMask mask) const;
  Collider2D* overlapBox(Vec2 center, Vec2 size, LayerMask mask) const;

  // Called by the scene, in frame order.
  void step(float dt);       // sync moved transforms to bodies, step, sync bodies back
  void deliverContacts();    // enter, stay, exit events of the last step
  void onActiveChanged(GameObject& o);  // enables or disables the bodies of o's subtree
  void onLayerChanged(GameObject& o);

  b2World& world();

 private:
  friend class Rigidbody2D;
  friend class Collider2D;
  std::unique_ptr<PhysicsWorldImpl> impl_;
};

}  // namespace bh
