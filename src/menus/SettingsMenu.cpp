/*
 * Runs the settings page, the keys page stacked over it, and the rows that edit single settings.
 * Back closes the topmost page first, and each closing records the frame number so that the same
 * press is not acted on twice. A row looks its setting up by key, saves and applies a change
 * through `change`, and redraws itself from the saved value in every frame, so it holds no copy
 * that could go stale.
 */
#include "menus/SettingsMenu.h"

#include <cmath>

#include "engine/Engine.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Prefs.h"
#include "engine/Registry.h"
#include "engine/Scene.h"
#include "engine/Ui.h"
#include "game/Settings.h"
#include "game/Visibility.h"
#include "menus/KeyBindings.h"

namespace bh {

void SettingsMenu::describe(ClassBuilder<SettingsMenu>& c) {
  c.summary("The settings page over the menu's front page or the pause panel, and the keys page over it.")
      .field("panel", &SettingsMenu::panel, "the settings page, hidden while closed")
      .field("keysPanel", &SettingsMenu::keysPanel, "the keys page, opened from the settings page")
      .op("open", &SettingsMenu::open, "shows the settings page")
      .op("close", &SettingsMenu::close, "hides the settings page (and the keys page)")
      .op("openKeys", &SettingsMenu::openKeys, "shows the keys page over the settings page")
      .op("closeKeys", &SettingsMenu::closeKeys, "back from the keys page to the settings page");
}
BH_REGISTER_COMPONENT(SettingsMenu)

bool SettingsMenu::isOpen() const { return panel && panel->activeSelf(); }

void SettingsMenu::open() { show(panel); }

void SettingsMenu::close() {
  // Leaves `closedInFrame_` alone when the page is already closed. Otherwise a needless `closeAll`
  // would make `anyOpen` true for the rest of the frame.
  if (!isOpen()) return;
  // The keys page goes too, or it would still be lying over the settings page the next time that
  // opens.
  hide(keysPanel);
  hide(panel);
  closedInFrame_ = time().frameCount;
}

void SettingsMenu::openKeys() { show(keysPanel); }

void SettingsMenu::closeKeys() {
  hide(keysPanel);
  // Makes `update` return early for the rest of this frame, so a Back press that comes with the
  // closing of the keys page does not close the settings page as well.
  closedInFrame_ = time().frameCount;
}

void SettingsMenu::update() {
  if (!isOpen() || closedInFrame_ == time().frameCount) return;
  if (!input().menuDown(MenuAction::Back)) return;
  if (keysPanel && keysPanel->activeSelf()) {
    // A key being rebound takes Escape for itself (it cancels the rebinding).
    if (!KeyBindings::awaitingKey(*this)) closeKeys();
    // Returns whether or not the keys page was closed, so while that page is up Back does not
    // reach the `close` below.
    return;
  }
  close();
}

bool SettingsMenu::anyOpen(const Component& from) {
  const SettingsMenu* m = from.findObjectOfType<SettingsMenu>();
  // The frame test makes the answer independent of update order: a caller that runs before this
  // page's `update` sees it open, and one that runs after it, in the same frame, sees the recorded
  // closing.
  return m && (m->isOpen() || m->closedInFrame_ == from.time().frameCount);
}

void SettingsMenu::closeAll(const Component& from) {
  if (SettingsMenu* m = from.findObjectOfType<SettingsMenu>()) m->close();
}

void SettingRow::describe(ClassBuilder<SettingRow>& c) {
  c.summary("One row of the settings page: a toggle, or a level with - and + buttons, saved at once.")
      .field("setting", &SettingRow::setting, "the saved key of the setting (\"musicVolume\", \"assistJumpBuffer\", ...)")
      .field("value", &SettingRow::value, "label showing the value (ON/OFF or a percentage)")
      .field("toggleImage", &SettingRow::toggleImage, "a toggle's button picture, showing `onLook` or `offLook` (optional)")
      .field("onLook", &SettingRow::onLook, "a toggle's look while on")
      .field("offLook", &SettingRow::offLook, "a toggle's look while off")
      .op("toggle", &SettingRow::toggle, "turns a toggle on or off")
      .op("less", &SettingRow::less, "one step down")
      .op("more", &SettingRow::more, "one step up");
}
BH_REGISTER_COMPONENT(SettingRow)

void SettingRow::change(float by) {
  const Setting* s = findSetting(setting);
  if (!s) {
    log().engine("settings: no setting \"" + setting + "\"");
    return;
  }
  const float now = settingValue(prefs(), *s);
  // For a level at 0.5 with a step of 0.1, `less` saves 0.4 and `more` saves 0.6.
  saveSetting(prefs(), *s, s->kind == Setting::Kind::toggle ? (now >= 0.5f ? 0.0f : 1.0f) : now + by * s->step);
  applySettings(engine());
}

void SettingRow::toggle() { change(0); }
void SettingRow::less() { change(-1); }
void SettingRow::more() { change(1); }

void SettingRow::update() {
  const Setting* s = findSetting(setting);
  // Without a label the whole row is skipped, the toggle picture included.
  if (!s || !value) return;
  const float v = settingValue(prefs(), *s);
  if (toggleImage && s->kind == Setting::Kind::toggle) {
    const Sprite& look = v >= 0.5f ? onLook : offLook;
    if (look) toggleImage->sprite = look;
  }
  // Rounds instead of truncating because repeated float steps drift: 0.799999 shows as 80%, where
  // a plain cast would give 79%.
  value->setText(s->kind == Setting::Kind::toggle ? (v >= 0.5f ? "ON" : "OFF")
                                                  : std::to_string(static_cast<int>(std::lround(v * 100))) + "%");
}

}  // namespace bh
