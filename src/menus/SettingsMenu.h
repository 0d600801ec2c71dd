#pragma once
// The settings page, opened from the menu's front page and from the pause panel: it lies
// over them (its dim takes the page beneath out of play) until its back control, Escape or B
// closes it. Each row is a SettingRow; the keys page (KeyBindings) opens from it.
#include <cstdint>
#include <string>

#include "engine/Component.h"
#include "engine/Ui.h"

namespace bh {

class SettingsMenu : public Component {
  BH_COMPONENT(SettingsMenu)
 public:
  GameObject* panel = nullptr;     // the settings page, hidden while closed
  GameObject* keysPanel = nullptr;  // the keys page, over the settings page

  void open();
  void close();
  void openKeys();
  void closeKeys();

  void update() override;

  // The scene's settings page is open, or was closed in this frame (so the Escape that
  // closed it does not also leave the page beneath).
  static bool anyOpen(const Component& from);
  static void closeAll(const Component& from);

 private:
  bool isOpen() const;
  uint64_t closedInFrame_ = 0;
};

// One row of the settings page: a toggle (ON/OFF) or a level with - and + buttons. The
// buttons call `toggle`, `less` and `more`; the change is saved and heard or seen at once. A
// toggle's button wears `onLook` or `offLook` (they differ by a mark as well as by colour).
class SettingRow : public Component {
  BH_COMPONENT(SettingRow)
 public:
  std::string setting;  // the saved key (game/Settings.h)
  Text* value = nullptr;
  Image* toggleImage = nullptr;  // the toggle's button (optional)
  Sprite onLook;
  Sprite offLook;

  void toggle();
  void less();
  void more();

  void update() override;

 private:
  void change(float by);
};

}  // namespace bh
