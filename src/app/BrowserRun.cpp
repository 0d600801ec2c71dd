#include "app/BrowserRun.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

#include <cstdio>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/Ui.h"
#include "menus/MenuInLevel.h"

namespace bh {

namespace {

struct BrowserRun {
  Engine* engine = nullptr;
  bool replay = false;
  std::function<bool()> step;
  std::function<int()> finish;
};
BrowserRun* current = nullptr;  // the page's one run; kept until the exit

MenuInLevel* levelMenu() {
  if (!current || !current->engine || !current->engine->scene()) return nullptr;
  return current->engine->scene()->findObjectOfType<MenuInLevel>();
}

// A page that was hidden (another app, a locked screen) or a level held upright comes back to
// a paused level, as if its pause button had been pressed, before the frames it owes are run.
void pauseIfAsked() {
  const int asked = EM_ASM_INT({
    var h = Module['brickhopPageWasHidden'] || 0;
    Module['brickhopPageWasHidden'] = 0;
    return h;
  });
  if (!asked || current->replay) return;
  MenuInLevel* menu = levelMenu();
  if (menu && menu->menuBtn && menu->menuBtn->activeInHierarchy()) menu->menuOn();
}

void frame(void*) {
  pauseIfAsked();
  if (current->step()) return;
  const int status = current->finish();
  emscripten_cancel_main_loop();
  std::fflush(stdout);
  current->engine = nullptr;
  current->step = nullptr;
  current->finish = nullptr;  // the save lands before the exit
  emscripten_force_exit(status);
}

}  // namespace

void runInBrowser(Engine& engine, bool replay, std::function<bool()> step, std::function<int()> finish) {
  current = new BrowserRun{&engine, replay, std::move(step), std::move(finish)};
  // 0: at the display's rate; true: main() ends here and the page keeps calling frame().
  emscripten_set_main_loop_arg(&frame, nullptr, 0, true);
}

}  // namespace bh

// What the browser test asks the running game (tests/web/browser_test.js), as JSON: the scene,
// its frame and time scale, the notice shown, the saved whole number under the key `name` if
// there is one, and for the object called `name` whether it is active, where the interface
// draws it (canvas pixels: x, y, width, height) and its world position.
extern "C" EMSCRIPTEN_KEEPALIVE const char* brickhop_probe(const char* name) {
  static std::string out;
  bh::Engine* engine = bh::current ? bh::current->engine : nullptr;
  if (!engine || !engine->scene()) return "{}";
  nlohmann::json j;
  bh::Scene& scene = *engine->scene();
  j["scene"] = scene.buildIndex();
  j["frame"] = engine->time().frameCount;
  j["timeScale"] = engine->time().timeScale;
  j["screen"] = {engine->screenSize().x, engine->screenSize().y};
  j["notice"] = engine->notice();
  if (name && *name && engine->prefs().hasKey(name)) j["pref"] = engine->prefs().getInt(name);
  if (bh::GameObject* o = name && *name ? scene.find(name) : nullptr) {
    j["active"] = o->activeInHierarchy();
    bh::Vec3 p = o->transform().position();
    j["position"] = {p.x, p.y};
    if (bh::canvasOf(*o)) {
      bh::ScreenRect r = bh::uiScreenRect(*o, engine->screenSize());
      j["rect"] = {r.x, r.y, r.w, r.h};
    }
  }
  out = j.dump();
  return out.c_str();
}

// The page resumes a level it paused itself (held upright, web/boot.js) once the phone is
// turned; a pause the player chose stays.
extern "C" EMSCRIPTEN_KEEPALIVE void brickhop_resume_level() {
  bh::MenuInLevel* menu = bh::levelMenu();
  if (menu && menu->menuP && menu->menuP->activeSelf()) menu->resumeL();
}

// The page could not copy the save to the browser's storage (1: it is full; 2: another
// refusal): the player is told, and plays on; the next copy tries again, and the browser
// keeps the last copy that worked.
extern "C" EMSCRIPTEN_KEEPALIVE void brickhop_save_not_stored(int why) {
  bh::Engine* engine = bh::current ? bh::current->engine : nullptr;
  if (!engine) return;
  const std::string what = why == 1 ? "the browser's storage for this site is full"
                                    : "the browser did not keep the save's files";
  engine->log().engine("saved progress: " + what + "; play goes on and the next change is copied again");
  engine->showNotice("Your progress could not be stored in the browser (" + what + "); play goes on.");
}
#endif
