#pragma once
// Sprites and audio clips as the game logic holds them: small handles to assets that the
// engine's asset store loads once per run. 16 pixels make one world unit; a sprite's pivot is
// its centre.
#include <map>
#include <unordered_map>
#include <memory>
#include <string>

#include "engine/Math.h"

struct SDL_Surface;

namespace bh {

struct SpriteAsset {
  std::string id;           // "hero/normal_idle_0"
  std::string path;         // file it was read from
  SDL_Surface* surface = nullptr;  // pixels, kept for the renderer (null when not loaded)
  int x = 0, y = 0, w = 0, h = 0;  // rectangle inside the image, pixels
  float pixelsPerUnit = 16.0f;
  void* texture = nullptr;  // renderer-owned cache
};

struct AudioClipAsset {
  std::string id;    // "coin"
  std::string path;
  float seconds = 0;
  void* chunk = nullptr;  // audio-device-owned cache
};

struct Sprite {
  const SpriteAsset* asset = nullptr;
  explicit operator bool() const { return asset != nullptr; }
  bool operator==(const Sprite& o) const { return asset == o.asset; }
  std::string id() const { return asset ? asset->id : std::string(); }
  // Size in world units.
  Vec2 size() const { return asset ? Vec2(asset->w / asset->pixelsPerUnit, asset->h / asset->pixelsPerUnit) : Vec2(); }
};

struct AudioClip {
  const AudioClipAsset* asset = nullptr;
  explicit operator bool() const { return asset != nullptr; }
  bool operator==(const AudioClip& o) const { return asset == o.asset; }
  std::string id() const { return asset ? asset->id : std::string(); }
};

// Loads from the asset directory: sprites from sprites/<id>.png, clips from sounds/<id>.wav or
// music/<id>.wav ("music/land" names a music file explicitly). Returns null with `error` set
// when a file is missing or unreadable.
class AssetStore {
 public:
  explicit AssetStore(std::string root);
  ~AssetStore();
  AssetStore(const AssetStore&) = delete;
  AssetStore& operator=(const AssetStore&) = delete;

  const std::string& root() const { return root_; }
  std::string resolve(const std::string& relative) const;  // path under the asset root
  const SpriteAsset* sprite(const std::string& id, std::string* error);
  // Only one already loaded (null otherwise): a lookup, never a file access.
  const SpriteAsset* loaded(const std::string& id) const {
    auto it = sprites_.find(id);
    return it == sprites_.end() ? nullptr : it->second.get();
  }
  const AudioClipAsset* audioClip(const std::string& id, std::string* error);
  // A region of an image (tilesets): id "tilesets/tiles.png#17" style keys are made by the caller.
  const SpriteAsset* region(const std::string& id, const std::string& imagePath, int x, int y, int w, int h,
                            std::string* error);
  // Lets the renderer drop its textures (window closed or renderer recreated).
  template <class F>
  void forEachSprite(F f) {
    for (auto& [k, v] : sprites_) f(*v);
  }

 private:
  SDL_Surface* image(const std::string& path, std::string* error);
  std::string root_;
  std::unordered_map<std::string, std::unique_ptr<SpriteAsset>> sprites_;
  std::map<std::string, std::unique_ptr<AudioClipAsset>> clips_;
  std::map<std::string, SDL_Surface*> images_;
};

}  // namespace bh
