/*
 * Runs the trip between menu and shop as a chain of timed calls. A request goes through begin,
 * which raises the cover and schedules one of the two moves; that move swaps camera and page
 * behind the cover, then schedules endTransition. One flag spans the whole chain.
 */
#include "menus/MenuShop.h"

#include "engine/Registry.h"
#include "engine/Render.h"
#include "engine/Scene.h"
#include "game/Visibility.h"
#include "menus/MenuManager.h"

namespace bh {

void MenuShop::describe(ClassBuilder<MenuShop>& c) {
  c.summary("The covered move between the menu's front page and the shop: the cover at once, the camera and "
            "the page 0.4 s later, the cover gone 0.8 s after the request; requests meanwhile are ignored.")
      .field("pos1", &MenuShop::pos1, "camera position while the menu pages show")
      .field("pos2", &MenuShop::pos2, "camera position while the shop shows")
      .field("panel", &MenuShop::panel, "the cover shown during a move")
      .state("inTransition", &MenuShop::inTransition_, "a move runs; enter and exit requests are ignored")
      .state("mainCamera", &MenuShop::mainCamera_, "the scene's camera, looked up at start")
      .state("menuManager", &MenuShop::menuManager_, "the scene's MenuManager, looked up at start")
      .op("enterTheStore", &MenuShop::enterTheStore, "covers the screen and moves to the shop")
      .op("exitTheStore", &MenuShop::exitTheStore, "covers the screen and moves back to the front page")
      .op("moveToShop", &MenuShop::moveToShop, "camera to `pos2`, the shop page shown (scheduled)")
      .op("moveToMenu", &MenuShop::moveToMenu, "camera to `pos1`, the front page shown (scheduled)")
      .op("endTransition", &MenuShop::endTransition, "the cover hidden, requests taken again (scheduled)");
}
BH_REGISTER_COMPONENT(MenuShop)

void MenuShop::start() {
  mainCamera_ = mainCamera(scene());
  menuManager_ = findObjectOfType<MenuManager>();
}

void MenuShop::begin(const char* move) {
  // Without this, leaving 0.2 s after entering would overlap the two chains: moveToShop at 0.4 s,
  // moveToMenu at 0.6 s, and the first endTransition would drop the cover at 0.8 s, before the
  // second is due at 1.0 s.
  if (inTransition_) return;
  inTransition_ = true;
  show(panel);
  // The step is named by a string the compiler does not check, so renaming a move means changing
  // its caller's string too.
  invoke(move, kCoverTime);
}

void MenuShop::enterTheStore() { begin("moveToShop"); }

void MenuShop::exitTheStore() { begin("moveToMenu"); }

void MenuShop::moveToShop() {
  if (mainCamera_) mainCamera_->transform().setPosition(pos2);
  if (menuManager_) menuManager_->ShopMenu();
  invoke("endTransition", kCoverTime);
}

void MenuShop::moveToMenu() {
  if (mainCamera_) mainCamera_->transform().setPosition(pos1);
  if (menuManager_) menuManager_->backLvlMenu();
  invoke("endTransition", kCoverTime);
}

// Nothing else clears the flag, so each move must schedule this or later requests stay ignored.
void MenuShop::endTransition() {
  hide(panel);
  inTransition_ = false;
}

}  // namespace bh
