// Hint signs: the board readable and whole on every window shape, an upright phone included,
// and the load refusing a hint that cannot be shown, naming the file and the object.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/AssetRoot.h"
#include "engine/Font.h"
#include "engine/Scene.h"
#include "engine/Ui.h"
#include "level/HintSign.h"
#include "support/GameTest.h"

namespace bh::testing {
namespace {

namespace fs = std::filesystem;

// An upright phone of 390 x 844 points at three pixels a point, and the other shapes a window
// takes; a hint's letters must be 12 points tall on the phone.
const Vec2 kPhone{1170, 2532};
const Vec2 kShapes[] = {{480, 800}, {1280, 720}, {1920, 1080}, {2560, 1080}, kPhone};
constexpr float kPhonePoint = 3, kPhoneLetters = 12;

// Owns one directory for the length of a test and deletes it with its contents on destruction, so
// it must outlive whatever still reads those files.
struct TempDir {
  fs::path dir;
  TempDir() {
    // mkdtemp writes the chosen name over the six X's, so the template has to be a writable array
    // and not a pointer to a literal.
    char tmpl[] = "/tmp/brickhop_hints_XXXXXX";
    dir = mkdtemp(tmpl);
  }
  // remove_all deletes a symbolic link and not what it points to, so shipped asset folders linked
  // into this directory survive the cleanup.
  ~TempDir() { fs::remove_all(dir); }
  // The name may hold subfolders, which are made first. The stream is a temporary, so the text is
  // flushed and the file closed before the path is returned for loading.
  std::string write(const std::string& name, const std::string& text) const {
    fs::path p = dir / name;
    fs::create_directories(p.parent_path());
    std::ofstream(p) << text;
    return p.string();
  }
};

// The text goes into the JSON unescaped: a caller who wants a line break passes a backslash and an
// n, and a bare quote would end the string early.
std::string sign(const std::string& name, float x, const std::string& text) {
  return R"({"template": "hint_sign", "name": ")" + name + R"(", "position": [)" + std::to_string(x) +
         R"(, 0, 0], "overrides": {"HintSign.text": ")" + text + R"("}})";
}

struct HintSignTest : GameTest {
  TempDir tmp;
  Font font;
  HintSignTest() {
    std::string err;
    EXPECT_TRUE(font.load(engine->assets(), "pixel", &err)) << err;
  }
};

// The widest line the load accepts, on signs at the middle and at both edges of the view.
TEST_F(HintSignTest, LongestHintIsWholeAndReadableOnEveryShape) {
  const std::string widest(HintSign::kMaxLength, 'W');
  const std::string file = tmp.write("signs.json", R"({"objects": [
      {"name": "Main Camera", "position": [0, 0, -10], "components": [{"type": "Camera", "orthographicSize": 5.625}]},
      {"template": "hero", "position": [0, 0, 0]},
      )" + sign("Left", -9, widest) + ", " + sign("Middle", 0, widest) + ", " + sign("Right", 9, widest) + "]}");
  loadScene(file);
  // The scene is loaded once and the window resized under it, so the boards must also follow a
  // change of size.
  for (Vec2 screen : kShapes) {
    engine->setScreenSize(screen);
    for (const char* at : {"Left", "Middle", "Right"}) {
      const std::string where = std::string(at) + " at " + std::to_string(int(screen.x)) + "x" + std::to_string(int(screen.y));
      // Standing the hero on a sign brings up its board; the frame after it lets the board and its
      // layout catch up with the new position and screen size.
      object("Hero").transform().setPosition(object(at).transform().position());
      frames(1);
      ASSERT_TRUE(object(std::string(at) + "Label").activeInHierarchy()) << where;
      const GameObject& board = object(std::string(at) + "Label/Board");
      const GameObject& words = object(std::string(at) + "Label/Board/Hint");
      const ScreenRect b = uiScreenRect(board, screen), w = uiScreenRect(words, screen);
      EXPECT_TRUE(b.x >= 0 && b.y >= 0 && b.x + b.w <= screen.x && b.y + b.h <= screen.y)
          << where << ": the board (" << b.x << ", " << b.y << ", " << b.w << " x " << b.h << ") leaves the screen";
      const Text& t = *words.getComponent<Text>();
      ASSERT_EQ(t.text, widest) << where;
      // Works out the whole-number scale the font picks for this text in the words' rectangle,
      // then measures the line at that scale, so that width and height are checked in real screen
      // pixels.
      const int scale = font.fitScale(t.text, t.fontSize * uiScaleFactor(words, screen), w.w, w.h);
      const float tall = float(font.cellHeight() * scale), wide = float(font.measure(t.text) * scale);
      EXPECT_LE(wide, w.w) << where << ": the line does not fit its board";
      EXPECT_GE(tall, 16) << where << ": the letters are " << tall << " pixels tall";
      // Three pixels a point and 12 points make at least 36 pixels on the phone, well above the 16
      // asked of the other shapes.
      if (screen == kPhone) EXPECT_GE(tall / kPhonePoint, kPhoneLetters) << where;
    }
    object("Hero").transform().setPosition({40, 0, 0});
    frames(1);
    EXPECT_FALSE(object("MiddleLabel").activeInHierarchy()) << "the hero far off hides the board";
  }
}

TEST_F(HintSignTest, HintThatCannotBeShownIsRefusedNamingTheObject) {
  // The texts are in JSON form: the two_lines case writes a backslash and an n to the file, which
  // the JSON reader turns into the line feed reported as code 10. The 33 and 32 are spelled out,
  // so they must change along with kMaxLength.
  struct Case {
    const char* name;
    std::string text;
    const char* says;  // null: it loads
  } cases[] = {
      {"empty", "", "the hint is empty"},
      {"too_long", std::string(HintSign::kMaxLength + 1, 'a'), "the hint has 33 characters, more than 32"},
      {"two_lines", "Stomp it\\nthen run", "character the pixel font cannot draw (code 10)"},
      {"longest", std::string(HintSign::kMaxLength, 'a'), nullptr},
  };
  for (const Case& k : cases) {
    const std::string file = tmp.write(std::string(k.name) + ".json", "{\"objects\": [" + sign("Sign", 0, k.text) + "]}");
    std::string err;
    const bool loaded = engine->loadSceneFile(file, &err);
    if (!k.says) {
      EXPECT_TRUE(loaded) << k.name << ": " << err;
      continue;
    }
    EXPECT_FALSE(loaded) << k.name;
    EXPECT_NE(err.find("component HintSign: field \"text\": "), std::string::npos) << k.name << ": " << err;
    EXPECT_NE(err.find(k.says), std::string::npos) << k.name << ": " << err;
    EXPECT_NE(err.find("placed by " + file + ": object \"Sign\")"), std::string::npos) << k.name << ": " << err;
  }
}

// In a map, where authors place them, the message names the map and the map object.
TEST_F(HintSignTest, EmptyHintInAMapNamesTheMapAndTheObject) {
  // An asset root of its own: the shipped folders are linked in, while maps and scenes are real
  // folders that can take the test's files without touching the shipped ones.
  const fs::path root = tmp.dir / "assets";
  fs::create_directories(root);
  for (const char* sub : {"templates", "sprites", "sounds", "tilesets", "fonts"})
    fs::create_directory_symlink(fs::path(shippedAssetRoot()) / sub, root / sub);
  const std::string map = tmp.write("assets/maps/signs.tmj", R"({"type": "map", "version": "1.8",
    "orientation": "orthogonal", "renderorder": "right-down", "width": 4, "height": 4, "tilewidth": 16,
    "tileheight": 16, "infinite": false, "tilesets": [], "layers": [{"id": 1, "name": "Signs",
    "type": "objectgroup", "x": 0, "y": 0, "visible": true, "objects": [{"id": 5, "name": "Sign3",
    "type": "hint_sign", "x": 24, "y": 24, "width": 0, "height": 0, "rotation": 0, "visible": true,
    "point": true, "properties": [{"name": "HintSign.text", "type": "string", "value": ""}]}]}]})");
  // The scene lists no objects itself, so the refusal can come only from the sign in the map.
  tmp.write("assets/scenes/signs.json", R"({"map": {"file": "maps/signs.tmj"}, "objects": []})");
  EngineConfig cfg;
  cfg.assetRoot = root.string();
  cfg.quietLog = true;
  Engine other(std::move(cfg));
  std::string err;
  EXPECT_FALSE(other.loadSceneFile("scenes/signs.json", &err));
  EXPECT_NE(err.find("component HintSign: field \"text\": the hint is empty"), std::string::npos) << err;
  // The scene names the map relative to the asset root, but the message must carry the full path
  // that write returned, plus the object's id and name.
  EXPECT_NE(err.find("placed by " + map + ": object 5 \"Sign3\")"), std::string::npos) << err;
}

}  // namespace
}  // namespace bh::testing
