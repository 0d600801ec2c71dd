/*
 * Builds the trophy page's grid from the number of built scenes and the pictures at hand. Slots
 * are made in index order and handed to the page in that order, so slot i, picture i and trophy i
 * stay matched. `trophies::start` reads both lists, so they have to be filled before it runs. The
 * first slot of each scene's group also gets a label with that scene's levels.
 */
#include "menus/TrophyShelf.h"

#include <algorithm>
#include <string>

#include "engine/Engine.h"
#include "engine/Registry.h"
#include "engine/Scene.h"
#include "game/LevelAddress.h"
#include "menus/trophies.h"

namespace bh {

void TrophyShelf::describe(ClassBuilder<TrophyShelf>& c) {
  c.summary("The trophy page's slots, made from the build before the first frame: `perScene` per level scene, "
            "`columns` to a row; handed with their pictures to the page's `trophies`.")
      .field("page", &TrophyShelf::page, "the trophy page's `trophies` component")
      .field("slots", &TrophyShelf::slots, "object the slots are made under")
      .field("pictures", &TrophyShelf::pictures, "picture of trophy i; no slot is made past the last picture")
      .field("empty", &TrophyShelf::empty, "look of a slot whose trophy is not won")
      .field("perScene", &TrophyShelf::perScene, "trophies hidden in each level scene")
      .field("columns", &TrophyShelf::columns, "slots in a row")
      .field("slotSize", &TrophyShelf::slotSize, "size of a slot, reference pixels")
      .field("spacing", &TrophyShelf::spacing, "reference pixels between the centres of neighbouring slots")
      .field("slotsY", &TrophyShelf::slotsY, "height of the middle of the rows above the centre of `slots`")
      .field("labelSize", &TrophyShelf::labelSize, "font size of the levels label under each scene's slots (0: no labels)")
      .field("labelGap", &TrophyShelf::labelGap, "reference pixels between a slot and its label")
      .field("labelColor", &TrophyShelf::labelColor, "colour of the levels labels");
}
BH_REGISTER_COMPONENT(TrophyShelf)

std::string TrophyShelf::levelsOf(int n, int perScene) {
  constexpr int k = LevelAddress::kLevelsPerScene;
  // With two trophies to a scene, trophy 3 lies in scene 1 counted from 0, which at five levels to
  // a scene gives "6-10". The test on `perScene` avoids a division by zero.
  const int scene = perScene > 0 ? n / perScene : 0;
  return std::to_string(scene * k + 1) + "-" + std::to_string(scene * k + k);
}

void TrophyShelf::start() {
  // `columns` is a divisor below, and a negative `perScene` would give a negative slot count.
  if (!page || !slots || columns < 1 || perScene < 0) {
    log().engine("TrophyShelf on \"" + gameObject().name() + "\" needs a page, a slots object and a row size");
    return;
  }
  // Build index 0 is the menu; every later scene is a level scene.
  const int levelScenes = std::max(0, static_cast<int>(engine().buildScenes().size()) - 1);
  // The smaller number wins: 9 built scenes with 2 trophies each allow 16 slots, but 12 pictures
  // cut that to 12.
  slotCount_ = std::min(levelScenes * perScene, static_cast<int>(pictures.size()));
  // Rounds up so that a part-filled row counts: 12 slots in rows of 8 make 2 rows.
  const int rows = (slotCount_ + columns - 1) / columns;

  Scene& s = scene();
  page->trophiesFrame.clear();
  page->trophiesSprite.assign(pictures.begin(), pictures.begin() + slotCount_);
  for (int i = 0; i < slotCount_; ++i) {
    const int row = i / columns, col = i % columns;
    // The last row may be shorter, and is centred on its own width: with 12 slots in rows of 8 it
    // holds 4.
    const int inRow = std::min(columns, slotCount_ - row * columns);
    GameObject* slot = s.createObject("TrophySlot" + std::to_string(i), slots, false);
    auto& r = slot->addComponent<UIRect>();
    r.anchor = {0.5f, 0.5f};
    r.size = slotSize;
    // Offsets are measured from the middle of the grid. With 4 slots in a row and a spacing of 84,
    // the first sits at x -126; with 2 rows and a spacing of 96, the rows sit 48 above and 48
    // below `slotsY`.
    r.position = {(col - (inRow - 1) * 0.5f) * spacing.x, slotsY + ((rows - 1) * 0.5f - row) * spacing.y};
    auto& image = slot->addComponent<Image>();
    image.sprite = empty;
    image.raycastTarget = false;
    image.wholePixels = true;
    // Comes after the components are added and filled in, so construction finishes with the slot's
    // size, place and look already set.
    s.finishConstruction(slot);
    page->trophiesFrame.push_back(&image);
    // One label under each scene's slots, as wide as they are together: a label under every
    // slot would have to be too small to read on a phone. It stays under one slot where a row
    // ends inside a scene's slots.
    const int group = std::max(1, perScene);
    if (labelSize > 0 && i % group == 0) {
      // The label spans the scene's slots, cut short by the last slot or the end of the row: with
      // 3 to a scene and 8 columns, the group that starts at slot 6 has only 2 slots left in its
      // row.
      const int together = std::max(1, std::min({group, slotCount_ - i, columns - col}));
      GameObject* label = s.createObject("TrophyLevels" + std::to_string(i), slots, false);
      auto& lr = label->addComponent<UIRect>();
      lr.anchor = {0.5f, 0.5f};
      lr.size = {spacing.x * together, static_cast<float>(labelSize) + 4};
      // Starts from the group's first slot and shifts by half the distance to its last: 2 slots at
      // a spacing of 84 shift it 42. Downwards, a 72 high slot, a 24 high label and a gap of 6 put
      // the centres 54 apart.
      lr.position = {r.position.x + (together - 1) * 0.5f * spacing.x,
                     r.position.y - (slotSize.y + lr.size.y) * 0.5f - labelGap};
      auto& t = label->addComponent<Text>();
      t.text = levelsOf(i, perScene);
      t.fontSize = labelSize;
      t.color = labelColor;
      s.finishConstruction(label);
    }
  }
}

}  // namespace bh
