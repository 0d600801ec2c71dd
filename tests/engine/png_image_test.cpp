// The shipped images' own reader must give exactly what the image library gives, and hand every
// file it does not read (another format, a damaged one) back to the library.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>
#include <zlib.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "engine/AssetRoot.h"
#include "engine/PngImage.h"

namespace bh {
namespace {

using Bytes = std::vector<unsigned char>;

// Binary mode keeps the bytes as they are on disk. A file that cannot be opened gives an empty
// string, not an error.
std::string fileBytes(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// An RGBA32 surface's rows of bytes, without the pitch's padding; the surface is freed.
Bytes takePixels(SDL_Surface* s) {
  Bytes out;
  for (int y = 0; y < s->h; ++y) {
    auto* row = static_cast<unsigned char*>(s->pixels) + y * s->pitch;
    out.insert(out.end(), row, row + s->w * 4);
  }
  SDL_FreeSurface(s);
  return out;
}

// The library's reading, in the drawing format, as rows of bytes.
Bytes libraryPixels(const std::string& png) {
  // The stream reads the string's own memory, so `png` must outlive it. IMG_LoadPNG_RW leaves the
  // stream open, hence the close by hand below.
  SDL_RWops* rw = SDL_RWFromConstMem(png.data(), int(png.size()));
  SDL_Surface* raw = IMG_LoadPNG_RW(rw);
  SDL_RWclose(rw);
  if (!raw) return {};
  // RGBA32 means the bytes lie as R, G, B, A in memory whatever the machine's byte order, so the
  // two readings can be compared byte for byte.
  SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(raw);
  return takePixels(s);
}

// `read` tells a refusal (null) from a decoded picture; the surface is this function's to free,
// which takePixels does.
Bytes ownPixels(const std::string& png, bool* read) {
  SDL_Surface* s = decodeRgbaPng(png);
  *read = s != nullptr;
  if (!s) return {};
  EXPECT_EQ(s->format->format, SDL_PIXELFORMAT_RGBA32);
  return takePixels(s);
}

// Appends length, type, data and checksum. The checksum covers type and data but not the length,
// so both are joined in `body` first; `type` must hold at least four characters.
void chunk(std::string& png, const char* type, const Bytes& data) {
  auto word = [&](uint32_t v) {
    // Highest byte first, as PNG wants it: 13, the size of IHDR's data, becomes 00 00 00 0d.
    for (int sh = 24; sh >= 0; sh -= 8) png.push_back(char((v >> sh) & 0xff));
  };
  word(uint32_t(data.size()));
  std::string body(type, 4);
  body.append(data.begin(), data.end());
  png += body;
  word(uint32_t(crc32(0, reinterpret_cast<const Bytef*>(body.data()), uInt(body.size()))));
}

struct Made {
  int colourType = 6;
  // Goes into the header byte alone; makePng lays the rows out in plain order whatever it says.
  int interlace = 0;
  bool splitData = false;  // the compressed pixels over several IDAT chunks
};

// A w x h picture of seeded noise and flat runs, each row under the next of the five filters.
std::string makePng(int w, int h, const Made& how) {
  std::mt19937 rng(7);
  const int channels = how.colourType == 6 ? 4 : 1;
  std::vector<Bytes> rows(h, Bytes(size_t(w) * channels));
  // Where (x / 8 + y) % 3 is 0 the bytes are flat: in row 0 bytes 0-7 are 0, bytes 8-23 are noise,
  // and 24-31 are flat again.
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w * channels; ++x) rows[y][x] = (x / 8 + y) % 3 ? uint8_t(rng()) : uint8_t(40 * y);
  Bytes raw;
  const int bpp = channels;
  for (int y = 0; y < h; ++y) {
    const int filter = y % 5;
    raw.push_back(uint8_t(filter));
    for (int x = 0; x < w * channels; ++x) {
      // The same channel of the pixel to the left, above, and above left; outside the picture each
      // counts as 0.
      const int a = x >= bpp ? rows[y][x - bpp] : 0, b = y ? rows[y - 1][x] : 0;
      const int c = y && x >= bpp ? rows[y - 1][x - bpp] : 0;
      int pred = 0;
      if (filter == 1) pred = a;
      if (filter == 2) pred = b;
      if (filter == 3) pred = (a + b) / 2;
      // Picks the neighbour nearest to a + b - c, ties going to a, then b. With a = 10, b = 20, c
      // = 12, p is 18 and the distances are 8, 2 and 6, so b is taken.
      if (filter == 4) {
        const int p = a + b - c, pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
        pred = pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
      }
      // The difference wraps at 256: 5 - 10 is stored as 251, and the reader's 251 + 10 wraps back
      // to 5.
      raw.push_back(uint8_t(rows[y][x] - pred));
    }
  }
  // `n` goes in as the room available and comes out as the size used, so the buffer is trimmed to
  // it afterwards.
  uLongf n = compressBound(uLong(raw.size()));
  Bytes z(n);
  compress2(z.data(), &n, raw.data(), uLong(raw.size()), 9);
  z.resize(n);
  std::string png = "\x89PNG\r\n\x1a\n";
  Bytes ihdr = {0, 0, uint8_t(w >> 8), uint8_t(w), 0, 0, uint8_t(h >> 8), uint8_t(h), 8, uint8_t(how.colourType), 0, 0,
                uint8_t(how.interlace)};
  chunk(png, "IHDR", ihdr);
  if (how.colourType == 3) {
    Bytes palette;
    for (int i = 0; i < 256; ++i) palette.insert(palette.end(), {uint8_t(i), uint8_t(255 - i), uint8_t(i / 2)});
    chunk(png, "PLTE", palette);
  }
  chunk(png, "tEXt", {'C', 'o', 'm', 'm', 'e', 'n', 't', 0, 'h', 'i'});
  if (how.splitData) {
    // A first chunk of one byte splits the stream's two-byte header.
    chunk(png, "IDAT", Bytes(z.begin(), z.begin() + 1));
    chunk(png, "IDAT", Bytes(z.begin() + 1, z.begin() + z.size() / 2));
    chunk(png, "IDAT", Bytes(z.begin() + z.size() / 2, z.end()));
  } else {
    chunk(png, "IDAT", z);
  }
  chunk(png, "IEND", {});
  return png;
}

TEST(PngImage, EveryShippedImageReadsAsTheLibraryReadsIt) {
  int count = 0;
  for (const auto& e : std::filesystem::recursive_directory_iterator(shippedAssetRoot())) {
    if (e.path().extension() != ".png") continue;
    const std::string png = fileBytes(e.path());
    bool read = false;
    const Bytes own = ownPixels(png, &read);
    ASSERT_TRUE(read) << e.path() << " went to the slow path";
    ASSERT_EQ(own, libraryPixels(png)) << e.path();
    ++count;
  }
  // Without this, a root holding no images would pass with nothing compared.
  EXPECT_GT(count, 100);
}

TEST(PngImage, EveryFilterAndSplitDataReadAsTheLibraryReadsThem) {
  for (bool split : {false, true}) {
    const std::string png = makePng(37, 23, {6, 0, split});
    bool read = false;
    const Bytes own = ownPixels(png, &read);
    ASSERT_TRUE(read) << "split " << split;
    const Bytes lib = libraryPixels(png);
    // Two empty readings would be equal, so the library's must hold pixels before the comparison
    // means anything.
    ASSERT_FALSE(lib.empty());
    EXPECT_EQ(own, lib) << "split " << split;
  }
}

TEST(PngImage, WhatItDoesNotReadGoesBackToTheLibrary) {
  const std::string good = makePng(9, 5, {});
  // Flips bits in a copy. Offset 20 is the top byte of the height, after 8 bytes of signature, 8
  // of length and type and 4 of width, so 5 rows become 16,777,221. Twenty bytes from the end lies
  // in the last four data bytes of IDAT, ahead of its checksum and the 12-byte IEND.
  auto damaged = [&](size_t at, char by) {
    std::string s = good;
    s[at] = char(s[at] ^ by);
    return s;
  };
  struct Case {
    const char* what;
    std::string png;
  } cases[] = {
      {"a palette picture", makePng(9, 5, {3, 0, false})},
      {"an interlaced picture", makePng(9, 5, {6, 1, false})},
      {"a damaged pixel chunk", damaged(good.size() - 20, 0x10)},
      {"a damaged header", damaged(20, 0x01)},
      {"a cut file", good.substr(0, good.size() / 2)},
      {"not a picture", std::string("\x89PNG\r\n\x1a\n") + std::string(40, 'x')},
      {"nothing", ""},
  };
  for (const auto& c : cases) {
    SDL_Surface* s = decodeRgbaPng(c.png);
    EXPECT_EQ(s, nullptr) << c.what;
    if (s) SDL_FreeSurface(s);
  }
  // The library still reads the formats handed back to it.
  EXPECT_FALSE(libraryPixels(cases[0].png).empty());
}

}  // namespace
}  // namespace bh
