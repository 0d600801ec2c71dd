#pragma once
// The menu's trophy page: when first shown in a menu visit, each slot of a won trophy shows
// that trophy's picture; the others keep their empty look. The count label reads "3 / 16".
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Ui.h"

namespace bh {

class trophies : public Component {
  BH_COMPONENT(trophies)
 public:
  std::vector<Sprite> trophiesSprite;  // picture of trophy i
  std::vector<Image*> trophiesFrame;   // slot of trophy i
  Text* count = nullptr;               // "found / all" (optional)

  // "3 / 16"
  static std::string countText(int found, int all);

  void start() override;
};

}  // namespace bh
