#pragma once
// The steps the hazards share, written once: a fireball bursting on a spike, the test for
// "below the camera's view", and the load-time checks of a probe and of a template a hazard
// creates. The hero probe that applies the hit rule, which enemies share too, is HeroProbe.h.
#include <string>

#include "engine/Component.h"

namespace bh {

class Camera;

// A fireball (layer 19) that touches a spike bursts: `effect` (if any) appears where the
// fireball is, with no rotation, and the fireball is removed; the spike is unharmed. True when
// `other` was a fireball.
bool burstFireball(const Component& hazard, Collider2D& other, const Template* effect);

// The object is under the bottom edge of the camera's view (viewport y below 0), or as far
// below it as `margin` says (-0.1: a tenth of the view's height lower). False with no camera.
bool belowView(const Component& c, const Camera* camera, float margin = 0);

// The world direction of one of the object's own axes (local x: {1, 0, 0}), of length 1 whatever
// the object's scale, so a speed along it means units per second.
Vec3 ownAxis(const Transform& t, Vec3 localAxis);

// A probe that can find the hero: a radius above 0 and at least one layer in its mask.
void requireProbe(AuthoringCheck& check, float radius, const char* radiusField, LayerMask mask, const char* maskField);

// Whether the root of template `t` lists a component of class `className`. A template derived
// from another (a root with "template") is taken at its word: its base was checked on its own.
bool templateCarries(const Template* t, const std::string& className);

}  // namespace bh
