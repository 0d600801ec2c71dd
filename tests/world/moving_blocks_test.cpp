// The moving block chain: a block laid on each waypoint in turn, "Done" after the last, and
// the chains (and secret pipes) that the load refuses because they could never work.
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/AssetRoot.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "support/MoverScene.h"
#include "world/BlockMove.h"

namespace bh::testing {
namespace {

namespace fs = std::filesystem;

// Each test sets its own waypoints, so the frame counts below follow from distance over speed: a
// gap of 2 at 0.5 per frame takes four frames, plus one in which the next block is laid.
struct ChainTest : MoverTest {
  // The path is written to the component after placing, before a frame runs, so the first step
  // already uses these values and `move` is on from the start.
  BlockMove& chain(Vec3 firstBlock, std::vector<Vec3> directs, float speed) {
    auto& c = placed<BlockMove>("block_chain", firstBlock);
    c.directs = std::move(directs);
    c.speed = speed;
    c.move = true;
    return c;
  }
  static Vec3 at(GameObject* o) { return o->transform().position(); }
};

TEST_F(ChainTest, ChainLaysABlockOnEachWaypointInTurnThenIsDone) {
  BlockMove& c = chain({2, 0, 0}, {{4, 0, 0}, {6, 0, 0}}, 0.5f);
  frames(4);
  ASSERT_EQ(c.blocks.size(), 1u);
  EXPECT_EQ(at(c.blocks[0]), Vec3(4, 0, 0)) << "0.5 per frame for 4 frames";
  frames(1);  // standing on the waypoint: a block is laid there, and nothing moves
  ASSERT_EQ(c.blocks.size(), 2u);
  EXPECT_EQ(at(c.blocks[0]), Vec3(4, 0, 0));
  EXPECT_EQ(at(c.blocks[1]), Vec3(4, 0, 0));
  // The index moves on together with the new block, so the next four frames carry `blocks[1]`
  // towards the second waypoint while `blocks[0]` stays behind.
  EXPECT_EQ(c.block, 1);
  frames(4);
  EXPECT_EQ(at(c.blocks[1]), Vec3(6, 0, 0));
  // Standing on the last waypoint is not yet the end; one more frame lays the final block and
  // finishes the chain.
  EXPECT_EQ(engine->log().count("Done"), 0);
  frames(1);
  ASSERT_EQ(c.blocks.size(), 3u);
  EXPECT_EQ(at(c.blocks[2]), Vec3(6, 0, 0));
  EXPECT_TRUE(state<bool>(c, "isDone"));
  EXPECT_FALSE(c.move);
  frames(60);
  EXPECT_EQ(engine->log().count("Done"), 1) << "done is final";
  EXPECT_EQ(c.blocks.size(), 3u);
  EXPECT_EQ(at(c.blocks[0]), Vec3(4, 0, 0));
}

TEST_F(ChainTest, ChainReachesWaypointsItsSpeedDoesNotDivideAndHoldsWhilePaused) {
  // 0.3 does not divide 2.1 in floating point: the last step lands on the waypoint.
  BlockMove& c = chain({1, 1, 0}, {{3.1f, 3.1f, 0}}, 0.3f);
  frames(2);
  engine->time().timeScale = 0;
  // `at` returns a copy, so this keeps the place from the moment of the pause whatever the block
  // does later.
  const Vec3 held = at(c.blocks[0]);
  frames(30);
  EXPECT_EQ(at(c.blocks[0]), held) << "the blocks hold still while the game is paused";
  engine->time().timeScale = 1;
  // The diagonal from (1, 1) is about 2.97 long, at most ten steps of 0.3, so 30 frames leave
  // ample room.
  frames(30);
  EXPECT_TRUE(state<bool>(c, "isDone"));
  EXPECT_EQ(at(c.blocks[1]).xy(), Vec2(3.1f, 3.1f));
}

TEST_F(ChainTest, ChainThatIsNotMovingIsStillDoneWhenItsStepsAreOver) {
  auto& c = placed<BlockMove>("block_chain", {0, 0, 0});
  c.directs = {{4, 0, 0}};
  // With one waypoint, index 1 is already past the end, so a single frame has to finish the chain
  // without shifting its block.
  c.block = 1;
  frames(1);
  EXPECT_TRUE(state<bool>(c, "isDone"));
  EXPECT_EQ(engine->log().count("Done"), 1);
  EXPECT_EQ(at(c.blocks[0]), Vec3(0, 0, 0));
}

// ---- refused at load

struct RefusedTest : ::testing::Test {
  // Each test gets its own directory, made in the constructor and deleted in the destructor.
  fs::path dir;
  RefusedTest() {
    // `mkdtemp` overwrites the X's in place, so the name has to be a writable array.
    char tmpl[] = "/tmp/brickhop_movers_XXXXXX";
    dir = mkdtemp(tmpl);
  }
  // `remove_all` deletes symbolic links without following them, so the shipped asset folders
  // linked in below survive the cleanup.
  ~RefusedTest() override { fs::remove_all(dir); }
  void write(const fs::path& p, const std::string& text) {
    fs::create_directories(p.parent_path());
    // The temporary stream closes at the end of this statement, so the text is on disk before a
    // load reads it.
    std::ofstream(p) << text;
  }
  // Loads a scene; "" when it loaded, else the error.
  std::string load(const std::string& scenePath, const std::string& assetRoot = bh::shippedAssetRoot()) {
    EngineConfig cfg;
    cfg.assetRoot = assetRoot;
    cfg.quietLog = true;
    // The engine lives only for this call, so no load inherits state from an earlier one.
    Engine engine(std::move(cfg));
    std::string err;
    return engine.loadSceneFile(scenePath, &err) ? "" : err;
  }
  // `object` is pasted in as raw JSON, so it may hold several objects separated by commas, as the
  // "entrance" scene does.
  std::string sceneWith(const std::string& name, const std::string& object) {
    fs::path p = dir / (name + ".json");
    write(p, R"({"objects": [{"name": "PipeBtn"}, )" + object + "]}");
    return p.string();
  }
};

TEST_F(RefusedTest, ChainThatCanNeverWorkIsRefusedNamingFileObjectAndField) {
  // The chain stands at (2, 0), so (1, 0) lies behind it and is refused, yet (-3, 0) after (6, 0)
  // is accepted. A null `says` marks the case that must load.
  struct Case {
    const char* name;
    const char* overrides;
    const char* says;  // besides the file, the object and the component
  } cases[] = {
      {"off_path", R"("BlockMove.directs": [[4, 0, 0], [6, 1, 0]])", R"(field "directs": entry 1 (6, 1) is never reached)"},
      {"behind", R"("BlockMove.directs": [[1, 0, 0]])", R"(field "directs": entry 0 (1, 0) is never reached)"},
      {"no_direction", R"("BlockMove.directs": [[0, 0, 0]])", R"(field "directs": entry 0 (0, 0))"},
      {"no_speed", R"("BlockMove.directs": [[4, 0, 0]], "BlockMove.speed": 0)", R"(field "speed": must be above 0)"},
      {"no_block", R"("BlockMove.directs": [[4, 0, 0]], "BlockMove.blocks": [])", R"(field "blocks")"},
      {"fine", R"("BlockMove.directs": [[4, 0, 0], [6, 0, 0], [-3, 0, 0]])", nullptr},
  };
  for (const Case& k : cases) {
    std::string file = sceneWith(k.name, std::string(R"({"template": "block_chain", "name": "Chain", "position": [2, 0], "overrides": {)") +
                                             k.overrides + "}}");
    std::string err = load(file);
    if (!k.says) {
      EXPECT_EQ(err, "") << k.name;
      continue;
    }
    // The message gives both names: "BlockChain" from the template's own file here, and "Chain"
    // from the scene that places it further down.
    EXPECT_NE(err.find("block_chain.json: object \"BlockChain\": component BlockMove: "), std::string::npos)
        << k.name << ": " << err;
    EXPECT_NE(err.find(k.says), std::string::npos) << k.name << ": " << err;
    EXPECT_NE(err.find("placed by " + file + ": object \"Chain\")"), std::string::npos) << k.name << ": " << err;
  }
}

TEST_F(RefusedTest, PipeWithoutAnExitIsRefusedInASceneFileAndInAMap) {
  std::string file = sceneWith("pipe", R"({"template": "secret_pipe", "name": "Pipe"})");
  std::string err = load(file);
  EXPECT_NE(err.find("component SecLocT: field \"point2\": the pipe has no exit"), std::string::npos) << err;
  EXPECT_NE(err.find("placed by " + file + ": object \"Pipe\")"), std::string::npos) << err;

  // The exit is filled in with "Out" so that the complaint can only be about the cleared `point1`.
  std::string downward = sceneWith("entrance", R"({"name": "Out"}, {"template": "secret_pipe", "name": "Pipe",
      "overrides": {"SecLocT.point2": "Out", "SecLocT.point1": null}})");
  err = load(downward);
  EXPECT_NE(err.find(R"(component SecLocT: field "point1")"), std::string::npos) << err;

  // A map placing the pipe: the message names the map and the map object.
  fs::path root = dir / "assets";
  // The root must exist before links can be made inside it. Only the shipped folders are linked;
  // `maps` and `scenes` become real folders, so the files written next stay in the temporary
  // directory.
  fs::create_directories(root);
  for (const char* sub : {"templates", "sprites", "sounds", "tilesets"})
    fs::create_directory_symlink(fs::path(bh::shippedAssetRoot()) / sub, root / sub);
  write(root / "maps" / "pipe.tmj", R"({"type": "map", "version": "1.8", "orientation": "orthogonal",
    "renderorder": "right-down", "width": 4, "height": 4, "tilewidth": 16, "tileheight": 16, "infinite": false,
    "tilesets": [], "layers": [{"id": 1, "name": "Objects", "type": "objectgroup", "x": 0, "y": 0, "visible": true,
    "objects": [{"id": 7, "name": "Pipe", "type": "secret_pipe", "x": 16, "y": 16, "width": 0, "height": 0,
    "rotation": 0, "visible": true, "point": true}]}]})");
  // The scene itself lists no pipe, so the refusal has to come from the object in the map.
  write(root / "scenes" / "pipe.json", R"({"map": {"file": "maps/pipe.tmj"}, "objects": [{"name": "PipeBtn"}]})");
  err = load("scenes/pipe.json", root.string());
  EXPECT_NE(err.find("component SecLocT: field \"point2\": the pipe has no exit"), std::string::npos) << err;
  // A map object is named by its id as well, here 7, where the scene file's message had the name
  // alone.
  EXPECT_NE(err.find("placed by " + (root / "maps" / "pipe.tmj").string() + ": object 7 \"Pipe\")"),
            std::string::npos)
      << err;
}

}  // namespace
}  // namespace bh::testing
