#pragma once
// Riding a platform: the hero becomes a child of the platform's object, so that moving the
// platform moves the hero with it while the hero's own body keeps its input. Shared by the
// carrying, falling and rising platforms and the spawner that removes platforms.
//
// A carrying platform keeps scale 1 and no turn: the hero takes on its parent's placement.
#include "engine/GameObject.h"

namespace bh {

class Player;

// The hero rides `platform` from now on.
void carry(Player* hero, GameObject& platform);
// While the hero touches `platform` and rides nothing, it rides `platform`: a hero that stood on
// two platforms and left the one it rode is carried by the other.
void keepCarrying(Player* hero, GameObject& platform);
// The hero stops riding `platform`. Only the platform that carries it lets go: when the hero
// steps from one platform straight onto the next, the first one's "left" comes after the
// second one's "landed" and must not take the hero off the second.
void letGo(Player* hero, GameObject& platform);
// Sets down every hero riding anywhere in this object's tree, before the object is removed:
// removing an object removes its children with it.
void dropRiders(GameObject& platform);

}  // namespace bh
