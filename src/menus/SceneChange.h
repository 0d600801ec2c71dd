#pragma once
// Scene changes requested from the menus. A build index that the build does not hold (a level
// scene not shipped yet, or a stale "sceneLvl") must not end the game: the request is refused
// with one engine log line, and the caller decides where the player lands instead.
namespace bh {

class Component;

// Requests the scene with `buildIndex` (it loads after the current frame). False, with the log
// line "no scene with build index N", when the build has no such scene.
bool requestBuiltScene(const Component& from, int buildIndex);

}  // namespace bh
