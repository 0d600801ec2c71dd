/*
 * Turns one fuzzed input into a data file inside a scratch asset tree and runs the matching loader
 * on it. The tree and its engine are built once, on the first load, and serve every later input in
 * the process, so engine state carries over from one input to the next. Each load overwrites the
 * file of its kind, calls the loader, and reports either success or the loader's message.
 */
#include "engine/AssetRoot.h"
#include "fuzz/fuzz_loaders.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include "engine/Engine.h"
#include "engine/Loader.h"
#include "engine/Scene.h"
#include "engine/TiledMap.h"

namespace bh::fuzz {

namespace fs = std::filesystem;

namespace {

// A map that draws from the fuzzed tileset.
const char* kTilesetMap = R"({"type": "map", "orientation": "orthogonal", "infinite": false,
 "width": 3, "height": 2, "tilewidth": 16, "tileheight": 16,
 "tilesets": [{"firstgid": 1, "source": "../tilesets/fuzz.tsj"}],
 "layers": [{"id": 1, "name": "Ground", "type": "tilelayer", "width": 3, "height": 2, "x": 0, "y": 0,
             "visible": true, "opacity": 1, "data": [1, 2, 3, 0, 4, 2147483649]}]})";

// The shipped assets, seen through a scratch root: the data directories hold links to every
// shipped file plus the fuzzed one; the rest links to the shipped directories.
struct Root {
  fs::path dir;
  std::unique_ptr<Engine> engine;

  Root() {
    dir = fs::temp_directory_path() / ("brickhop-fuzz-" + std::to_string(::getpid()));
    // A tree left by an earlier process with the same id would make the symlink calls below throw.
    fs::remove_all(dir);
    fs::create_directories(dir);
    const fs::path shipped = bh::shippedAssetRoot();
    for (const auto& e : fs::directory_iterator(shipped)) {
      const std::string name = e.path().filename().string();
      if (name == "scenes" || name == "templates" || name == "maps" || name == "tilesets") {
        fs::create_directories(dir / name);
        // The directory itself is real and only its files are links, so a fuzzed file is created
        // here and not among the shipped assets.
        for (const auto& f : fs::directory_iterator(e.path())) fs::create_symlink(f.path(), dir / name / f.path().filename());
      } else {
        fs::create_directory_symlink(e.path(), dir / name);
      }
    }
    // The last cell, 2147483649, is 0x80000001: tile 1 with Tiled's horizontal flip bit set.
    std::ofstream(dir / "maps" / "fuzz_tiles.tmj") << kTilesetMap;
    EngineConfig cfg;
    cfg.assetRoot = dir.string();
    cfg.quietLog = true;
    engine = std::make_unique<Engine>(std::move(cfg));
    std::string err;
    engine->loadBuildList(&err);
  }
  ~Root() {
    // Members outlive this body, so without the reset the engine would still be alive while its
    // files go. Removal deletes the links, not their targets.
    engine.reset();
    std::error_code ec;
    fs::remove_all(dir, ec);
  }
  void put(const std::string& rel, const uint8_t* data, size_t size) {
    // Truncating keeps the tail of a longer earlier input out; the stream closes on return, before
    // the loader reads.
    std::ofstream out(dir / rel, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
};

Root& root() {
  static Root r;
  return r;
}

}  // namespace

const char* kindName(Kind kind) {
  switch (kind) {
    case Kind::Scene: return "scene";
    case Kind::Template: return "template";
    case Kind::Map: return "map";
    case Kind::Tileset: return "tileset";
  }
  return "?";
}

Outcome loadOne(Kind kind, const uint8_t* data, size_t size) {
  Root& r = root();
  Engine& engine = *r.engine;
  Outcome out;
  std::string err;
  switch (kind) {
    case Kind::Scene: {
      out.file = "scenes/fuzz.json";
      r.put(out.file, data, size);
      auto scene = loadSceneFile(engine, out.file, 1, &err);
      if (scene) {
        engine.adoptScene(std::move(scene));
        engine.runFrame();
        engine.runFrame();
        // The empty scene replaces the fuzzed one, so it does not stay current for the next input.
        engine.adoptScene(std::make_unique<Scene>(engine, "empty", -1));
        out.loaded = true;
      }
      break;
    }
    case Kind::Template:
      out.file = "templates/fuzz.json";
      r.put(out.file, data, size);
      out.loaded = loadTemplate(engine, "fuzz", &err) != nullptr;
      break;
    case Kind::Map:
    case Kind::Tileset: {
      out.file = kind == Kind::Map ? "maps/fuzz.tmj" : "tilesets/fuzz.tsj";
      r.put(out.file, data, size);
      Scene scene(engine, "map", -1);
      out.loaded = loadMap(engine, scene, kind == Kind::Map ? out.file : "maps/fuzz_tiles.tmj", Vec2(0, 0), &err);
      break;
    }
  }
  out.error = out.loaded ? "" : err;
  return out;
}

}  // namespace bh::fuzz
