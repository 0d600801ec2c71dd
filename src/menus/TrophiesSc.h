#pragma once
// A trophy hidden in a level: bobs up and down, and is won when the hero touches it (stored at
// once, with the menu's new-trophy mark). A trophy won before is gone before its first frame.
#include <string>

#include "engine/Component.h"
#include "game/TrophyProgress.h"
#include "engine/Math.h"

namespace bh {

class AudioSource;
class Prefs;

class TrophiesSc : public Component {
  BH_COMPONENT(TrophiesSc)
 public:
  static constexpr float kBobRange = 0.2f;

  int trophyNumber = 0;
  const Template* effect = nullptr;
  AudioSource* newTrophySound = nullptr;

  // Saved progress of trophy n: its key, the value it holds once won, and the test.
  static std::string key(int n) { return trophyKey(n); }
  static std::string wonValue(int n) { return trophyWonValue(n); }
  static bool won(const Prefs& prefs, int n);

  void start() override;
  void update() override;

 private:
  Vec3 startPosition_;
  float bobSpeed_ = 0.1f;
  float checkRadius_ = 0.5f;
  LayerMask playerMask_;
  bool isHit_ = false;
};

}  // namespace bh
