#pragma once
// The probe-then-hit step of everything that hurts the hero by overlap, hazards and enemies
// alike (spikes, fire walls, magma balls, the swooping flyer, the cannon's shot, the fish).
#include "engine/Component.h"

namespace bh {

class Player;

// The hero probe: an overlap circle at the object's position plus `offset`, of `radius`,
// against `mask`. When it finds a collider the hit rule is applied to `hero`, in every frame it
// does (whether a repeated hit counts is the hero's to decide); a null `hero` is probed for but
// not hurt (one that is harmless now). Returns what the probe found.
bool probeAndHitHero(const Component& self, Vec2 offset, float radius, LayerMask mask, Player* hero);

}  // namespace bh
