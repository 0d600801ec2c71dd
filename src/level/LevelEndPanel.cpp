#include "level/LevelEndPanel.h"

#include "engine/Prefs.h"
#include "engine/Registry.h"
#include "engine/Scene.h"
#include "game/LevelAddress.h"
#include "level/ScoreText.h"

namespace bh {

void LevelEndPanel::describe(ClassBuilder<LevelEndPanel>& c) {
  c.summary("Fills the end-of-level panel: coins banked, the final score, and on the game's last level that the "
            "game is finished.")
      .field("title", &LevelEndPanel::title, "the panel's title: `clearTitle`, or `finishedTitle` on the last level")
      .field("note", &LevelEndPanel::note, "line under the title: \"level N done!\", or `finishedNote` on the last level")
      .field("coins", &LevelEndPanel::coins, "shows the coins of this level, banked by the flag")
      .field("score", &LevelEndPanel::score, "shows the level's final score (6 digits at least)")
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

void LevelEndPanel::update() {
  const bool last = finished();
  if (title) title->setText(last ? finishedTitle : clearTitle);
  if (note) {
    const int number = LevelAddress::load(prefs()).number;
    note->setText(last ? finishedNote : number > 0 ? "level " + std::to_string(number) + " done!" : "");
  }
  if (!scoreText_) return;
  if (coins) coins->setText(std::to_string(scoreText_->coin));
  // The counter may still be running the last points up; the panel shows where it ends.
  if (score) score->setText(ScoreText::padded(scoreText_->totalScore + scoreText_->score, 6));
}

}  // namespace bh
