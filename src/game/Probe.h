#pragma once
// The probe of the game's elements (a block's bump, a pickup's touch, a projectile's contact, a
// glove's reach): an overlap circle at the object's own position plus an authored offset,
// against a layer mask. It sees every collider on the mask, triggers included.
//
//   isHit = probe(*this, blockOffset, collisionRadius, layer) != nullptr;
#include "engine/Component.h"
#include "engine/Physics.h"
#include "engine/Scene.h"

namespace bh {

// The first collider found, or null.
inline Collider2D* probe(const Component& asker, Vec2 offset, float radius, LayerMask mask) {
  const Vec2 at = asker.transform().position().xy() + offset;
  return asker.scene().physics().overlapCircle(at, radius, mask);
}

}  // namespace bh
