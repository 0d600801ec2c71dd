/*
 * Finds, decodes and caches the pictures and sound files behind the game's asset handles. Sprite
 * and region requests look in a shared table by id, then go through one image cache by path, so
 * regions cut from one sheet share its surface. Clip requests only locate the file and work out
 * its length; no samples are decoded here. The store owns the surfaces and asset records, so
 * returned pointers hold until it is destroyed. Failures are not cached: a later request tries the
 * file again.
 */
#include "engine/Assets.h"

#include "engine/PngImage.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <filesystem>
#include <string>

namespace bh {

AssetStore::AssetStore(std::string root) : root_(std::move(root)) {}

AssetStore::~AssetStore() {
  // Sprites cut from one picture hold the same surface pointer, so surfaces are freed from the
  // image table, once per path, and not through the sprites.
  for (auto& [path, s] : images_) SDL_FreeSurface(s);
}

std::string AssetStore::resolve(const std::string& relative) const {
  return (std::filesystem::path(root_) / relative).lexically_normal().string();
}

SDL_Surface* AssetStore::image(const std::string& path, std::string* error) {
  if (auto it = images_.find(path); it != images_.end()) return it->second;
  // A level uses a couple of hundred small images: what each costs beside its pixels (probing
  // every format the library knows, a second copy in the drawing format) was most of the load.
  SDL_Surface* raw = nullptr;
  const bool png = path.ends_with(".png");
  if (png) {
    std::string bytes;
    if (SDL_RWops* file = SDL_RWFromFile(path.c_str(), "rb")) {
      const Sint64 n = SDL_RWsize(file);
      if (n > 0 && n < (Sint64(1) << 30)) {
        bytes.resize(size_t(n));
        // The second resize cuts the buffer to what was really read, so a short read hands the
        // decoder no zero padding.
        bytes.resize(SDL_RWread(file, bytes.data(), 1, bytes.size()));
      }
      SDL_RWclose(file);
    }
    raw = decodeRgbaPng(bytes);
  }
  if (!raw) {
    SDL_RWops* file = SDL_RWFromFile(path.c_str(), "rb");
    if (!file) {
      if (error) *error = std::filesystem::exists(path) ? "cannot open image " + path + ": " + SDL_GetError()
                                                        : "missing image file " + path;
      return nullptr;
    }
    // Naming the PNG loader skips the format probing. Neither call closes the file, so it is
    // closed below for both.
    raw = png ? IMG_LoadPNG_RW(file) : IMG_Load_RW(file, 0);
    SDL_RWclose(file);
  }
  if (!raw) {
    if (error) *error = "cannot read image " + path + ": " + IMG_GetError();
    return nullptr;
  }
  SDL_Surface* s = raw;
  if (raw->format->format != SDL_PIXELFORMAT_RGBA32) {
    s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
    // Conversion makes a new surface, so the first one is freed here whether or not it succeeded.
    SDL_FreeSurface(raw);
  }
  if (!s) {
    if (error) *error = "cannot convert image " + path + ": " + SDL_GetError();
    return nullptr;
  }
  images_[path] = s;
  return s;
}

const SpriteAsset* AssetStore::sprite(const std::string& id, std::string* error) {
  if (auto it = sprites_.find(id); it != sprites_.end()) return it->second.get();
  std::string path = resolve("sprites/" + id + ".png");
  SDL_Surface* s = image(path, error);
  if (!s) return nullptr;
  auto a = std::make_unique<SpriteAsset>();
  a->id = id;
  a->path = path;
  a->surface = s;
  a->w = s->w;
  a->h = s->h;
  return (sprites_[id] = std::move(a)).get();
}

const SpriteAsset* AssetStore::region(const std::string& id, const std::string& imagePath, int x, int y, int w,
                                      int h, std::string* error) {
  // A known id wins outright: the image and rectangle passed now are not compared with the stored
  // ones.
  if (auto it = sprites_.find(id); it != sprites_.end()) return it->second.get();
  SDL_Surface* s = image(imagePath, error);
  if (!s) return nullptr;
  // The far edges may touch the border: in an image 64 pixels wide, x 48 with w 16 passes and x 49
  // fails.
  if (x < 0 || y < 0 || x + w > s->w || y + h > s->h) {
    if (error) *error = "region " + id + " lies outside image " + imagePath;
    return nullptr;
  }
  auto a = std::make_unique<SpriteAsset>();
  a->id = id;
  a->path = imagePath;
  a->surface = s;
  a->x = x;
  a->y = y;
  a->w = w;
  a->h = h;
  return (sprites_[id] = std::move(a)).get();
}

const AudioClipAsset* AssetStore::audioClip(const std::string& id, std::string* error) {
  if (auto it = clips_.find(id); it != clips_.end()) return it->second.get();
  std::string path;
  // Each folder is tried with all extensions before the next, so sounds/coin.ogg beats
  // music/coin.wav. The empty entries let an id carry its own folder or extension, as "music/land"
  // does.
  for (const char* dir : {"sounds/", "music/", ""}) {
    for (const char* ext : {".wav", ".ogg", ""}) {
      std::string p = resolve(std::string(dir) + id + ext);
      if (std::filesystem::is_regular_file(p)) { path = p; break; }
    }
    if (!path.empty()) break;
  }
  if (path.empty()) {
    if (error) *error = "missing sound file for \"" + id + "\" (looked in " + resolve("sounds") + " and " + resolve("music") + ")";
    return nullptr;
  }
  auto a = std::make_unique<AudioClipAsset>();
  a->id = id;
  a->path = path;
  // The length is read from a WAV header when there is one; it only serves isPlaying() headless.
  if (FILE* f = std::fopen(path.c_str(), "rb")) {
    unsigned char h[44];
    if (std::fread(h, 1, 44, f) == 44 && h[0] == 'R' && h[8] == 'W') {
      auto u32 = [&](int o) { return unsigned(h[o]) | unsigned(h[o + 1]) << 8 | unsigned(h[o + 2]) << 16 | unsigned(h[o + 3]) << 24; };
      unsigned byteRate = u32(28), dataSize = u32(40);
      // 44100 data bytes at 88200 bytes a second give 0.5. Without a matching header, or at byte
      // rate 0, the length stays 0.
      if (byteRate) a->seconds = float(dataSize) / float(byteRate);
    }
    std::fclose(f);
  }
  return (clips_[id] = std::move(a)).get();
}

}  // namespace bh
