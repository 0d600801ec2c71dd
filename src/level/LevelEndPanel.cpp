/*
 * Rewrites the end-of-level labels every frame, taking the running level's coins and score from
 * the scene's ScoreText and the game's totals from the prefs. Whether the next button is active
 * decides alone between ordinary and last-level wording. A listener for LevelCompleted asks the
 * same question to choose its sound, so the button has to be hidden before the sound listeners run
 * for the fanfare to play.
 */
#include "level/LevelEndPanel.h"

#include "engine/AudioSource.h"
#include "engine/Engine.h"
#include "engine/Prefs.h"
#include "engine/Registry.h"
#include "engine/Scene.h"
#include "game/LevelAddress.h"
#include "game/LevelEvents.h"
#include "game/TrophyProgress.h"
#include "game/Visibility.h"
#include "level/ScoreText.h"

namespace bh {

void LevelEndPanel::describe(ClassBuilder<LevelEndPanel>& c) {
  c.summary("Fills the end-of-level panel: coins banked, the final score, and on the game's last level that the "
            "game is finished.")
      .field("title", &LevelEndPanel::title, "the panel's title: `clearTitle`, or `finishedTitle` on the last level")
      .field("note", &LevelEndPanel::note, "line under the title: \"level N done!\", or `finishedNote` on the last level")
      .field("coins", &LevelEndPanel::coins, "shows the coins of this level, banked by the flag")
      .field("score", &LevelEndPanel::score, "shows the level's final score (6 digits at least)")
      .field("totals", &LevelEndPanel::totals,
             "lines shown on the last level only: the levels completed and the trophies found, each out of all in the build")
      .field("trophiesPerScene", &LevelEndPanel::trophiesPerScene, "trophies hidden in each level scene")
      .field("nextBtn", &LevelEndPanel::nextBtn,
             "the panel's next-level button; hidden (by the level manager) on the game's last level")
      .field("clearTitle", &LevelEndPanel::clearTitle, "title after an ordinary level")
      .field("finishedTitle", &LevelEndPanel::finishedTitle, "title after the game's last level")
      .field("finishedNote", &LevelEndPanel::finishedNote, "note after the game's last level")
      .state("scoreText", &LevelEndPanel::scoreText_, "the scene's ScoreText, looked up before the first frame");
}
BH_REGISTER_COMPONENT(LevelEndPanel)

bool LevelEndPanel::finished() const { return nextBtn && !nextBtn->activeSelf(); }

void LevelEndPanel::start() { scoreText_ = findObjectOfType<ScoreText>(); }

namespace {
// Counts scenes from index 1 up to the first index missing from the build, so scene 0 is left out:
// with scenes 0 to 3 the result is 3, with scene 0 alone it is 0.
int levelScenes(const Engine& engine) {
  int n = 0;
  while (engine.hasScene(n + 1)) ++n;
  return n;
}

// The flag's sound, or after the game's last level its own fanfare.
const bool kHearsTheEnd = listen<LevelCompleted>(Listener::sound, [](Scene& scene, const LevelCompleted&) {
  // A scene without a panel gets the ordinary flag sound.
  auto* panel = scene.findObjectOfType<LevelEndPanel>();
  playEffect(scene.engine(), panel && panel->finished() ? "fanfare" : "flag");
});
}  // namespace

void LevelEndPanel::update() {
  const bool last = finished();
  if (title) title->setText(last ? finishedTitle : clearTitle);
  const Prefs& store = prefs();
  const int scenes = levelScenes(engine());
  if (note) {
    // A saved number of 0 or less leaves the note blank instead of announcing "level 0 done!".
    const int number = LevelAddress::load(store).number;
    note->setText(last ? finishedNote : number > 0 ? "level " + std::to_string(number) + " done!" : "");
  }
  if (totals) {
    show(&totals->gameObject(), last);
    // The totals take the place of the score's row: a level's score is not the game's.
    if (score && score->transform().parent()) show(&score->transform().parent()->gameObject(), !last);
    if (last) {
      // Trophies are numbered from 0 across the scenes: 3 scenes with 2 each give 6, and numbers 0
      // to 5 are checked.
      const int all = scenes * trophiesPerScene;
      int found = 0;
      for (int n = 0; n < all; ++n) found += trophyWon(store, n) ? 1 : 0;
      totals->setText("levels " + std::to_string(store.getInt("completedLevels")) + " / " +
                      std::to_string(scenes * LevelAddress::kLevelsPerScene) + "\ntrophies " + std::to_string(found) +
                      " / " + std::to_string(all));
    }
  }
  // After the last level the coins are the game's: every one banked so far.
  if (last && coins) coins->setText(std::to_string(store.getInt("coins")));
  // Everything above works without a counter; the lines below read it.
  if (!scoreText_) return;
  // On the last level the label already holds the game's banked total, which this must not
  // overwrite.
  if (coins && !last) coins->setText(std::to_string(scoreText_->coin));
  // The counter may still be running the last points up; the panel shows where it ends.
  if (score) score->setText(ScoreText::padded(scoreText_->totalScore + scoreText_->score, 6));
}

}  // namespace bh
