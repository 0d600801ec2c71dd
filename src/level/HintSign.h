#pragma once
// A signpost with a one-line hint (the pipe opens with Down, stomp the mushroom, ...). It has no
// body; while the hero is near, its text shows on a dark board over the sign, on a canvas of its
// own, sized against the screen so that it stays readable on a small phone.
#include <string>

#include "engine/Component.h"

namespace bh {

class Player;
class Text;
class UIRect;

class HintSign : public Component {
  BH_COMPONENT(HintSign)
 public:
  // A line longer than this no longer fits an upright phone at a readable size.
  static constexpr size_t kMaxLength = 32;

  std::string text;
  float reach = 4.0f;  // units in x (and in y) between the hero and the sign that show the text
  const Template* label = nullptr;

  bool shown() const { return shown_; }

  void checkAuthoring(AuthoringCheck& check) const override;
  void start() override;
  void update() override;

 private:
  void place();
  Player* player_ = nullptr;
  GameObject* label_ = nullptr;
  GameObject* board_ = nullptr;
  bool shown_ = false;
};

}  // namespace bh
