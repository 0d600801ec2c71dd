// Scenario tests check what a frame removed (the coin was taken, the ball is gone) through the
// plain pointers they kept, so in this test program removed objects stay readable until their
// scene ends. The tests of freeing itself (tests/engine/scene_memory_test.cpp) turn it off, and
// every replay and the soak run free as the game does.
#include "engine/Scene.h"

namespace {
const bool kKeepRemoved = (bh::Scene::keepRemovedObjects(true), true);
}  // namespace
