#pragma once
// The menu's trophy page: when first shown in a menu visit, each slot of a won trophy shows
// that trophy's picture; the others keep their empty look.
#include <vector>

#include "engine/Component.h"
#include "engine/Ui.h"

namespace bh {

class trophies : public Component {
  BH_COMPONENT(trophies)
 public:
  std::vector<Sprite> trophiesSprite;  // picture of trophy i
  std::vector<Image*> trophiesFrame;   // slot of trophy i

  void start() override;
};

}  // namespace bh
