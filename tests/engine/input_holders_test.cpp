// Who holds a key: a script (a replay, a test) and the real keyboard each hold their own, the
// key is up only when the last of them lets go, and a lost focus lets go of the keyboard's.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Input.h"

namespace bh {
namespace {


// Plays the steps on the key D and says, after each frame, whether D is held and whether it
// went down or up in that frame ("held", "down held", "up", "" for none).
std::vector<std::string> play(const std::vector<std::string>& steps) {
  Input in;
  std::vector<std::string> seen;
  for (const std::string& s : steps) {
    if (s == "script down") in.queueKey(Key::D, true);
    else if (s == "script up") in.queueKey(Key::D, false);
    else if (s == "keyboard down") in.queueKeyboardKey(Key::D, true);
    else if (s == "keyboard up") in.queueKeyboardKey(Key::D, false);
    else if (s == "focus lost") in.releaseKeyboardKeys();
    else if (s == "release all") in.releaseAll();
    else if (s == "frame") {
      in.beginFrame();
      std::string state = std::string(in.getKeyDown(Key::D) ? "down " : "") + (in.getKeyUp(Key::D) ? "up " : "") +
                          (in.getKey(Key::D) ? "held" : "");
      while (!state.empty() && state.back() == ' ') state.pop_back();
      seen.push_back(state);
    } else {
      ADD_FAILURE() << "unknown step " << s;
    }
  }
  return seen;
}

TEST(InputHolders, AKeyIsUpWhenTheLastHolderLetsGoAndFocusLossLetsGoOfTheKeyboardOnly) {
  struct Case {
    const char* name;
    std::vector<std::string> steps;
    std::vector<std::string> seen;
  } cases[] = {
      {"a replay's key outlives a lost focus",
       {"script down", "frame", "focus lost", "frame", "frame", "script up", "frame"},
       {"down held", "held", "held", "up"}},
      {"the keyboard's key is let go on a lost focus",
       {"keyboard down", "frame", "focus lost", "frame", "frame"},
       {"down held", "up", ""}},
      {"a press still queued is let go with it: a tap, not a stuck key",
       {"keyboard down", "focus lost", "frame", "frame"},
       {"down up", ""}},
      {"both hold: the keyboard's release leaves the replay's hold",
       {"script down", "frame", "keyboard down", "frame", "keyboard up", "frame", "script up", "frame"},
       {"down held", "held", "held", "up"}},
      {"both hold: a lost focus leaves the replay's hold",
       {"keyboard down", "frame", "script down", "frame", "focus lost", "frame", "script up", "frame"},
       {"down held", "held", "held", "up"}},
      {"a release of a key nobody holds does nothing",
       {"script up", "keyboard up", "frame", "focus lost", "frame"},
       {"", ""}},
      {"release all lets go of every holder",
       {"script down", "keyboard down", "frame", "release all", "frame", "frame"},
       {"down held", "up", ""}},
  };
  for (const auto& c : cases) EXPECT_EQ(play(c.steps), c.seen) << c.name;
}

}  // namespace
}  // namespace bh
