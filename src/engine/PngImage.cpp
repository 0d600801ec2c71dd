#include "engine/PngImage.h"

#include <SDL.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>

#ifdef BRICKHOP_HAVE_ZLIB
#include <zlib.h>
#endif

namespace bh {

#ifdef BRICKHOP_HAVE_ZLIB

namespace {

uint32_t pngWord(const unsigned char* p) {
  return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | uint32_t(p[3]);
}

int paeth(int a, int b, int c) {
  const int p = a + b - c, pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
  if (pa <= pb && pa <= pc) return a;
  return pb <= pc ? b : c;
}

// Undoes one row's filter in place; `prior` is the row above as decoded (nullptr for the first).
bool unfilter(int filter, unsigned char* row, const unsigned char* prior, size_t bytes) {
  constexpr size_t bpp = 4;
  switch (filter) {
    case 0:
      return true;
    case 1:
      for (size_t i = bpp; i < bytes; ++i) row[i] = uint8_t(row[i] + row[i - bpp]);
      return true;
    case 2:
      if (prior)
        for (size_t i = 0; i < bytes; ++i) row[i] = uint8_t(row[i] + prior[i]);
      return true;
    case 3:
      for (size_t i = 0; i < bytes; ++i) {
        const int left = i >= bpp ? row[i - bpp] : 0, up = prior ? prior[i] : 0;
        row[i] = uint8_t(row[i] + (left + up) / 2);
      }
      return true;
    case 4:
      for (size_t i = 0; i < bytes; ++i) {
        const int left = i >= bpp ? row[i - bpp] : 0, up = prior ? prior[i] : 0;
        const int upLeft = prior && i >= bpp ? prior[i - bpp] : 0;
        row[i] = uint8_t(row[i] + paeth(left, up, upLeft));
      }
      return true;
    default:
      return false;
  }
}

// The pixels' deflate stream, read raw: its zlib header is checked here and its Adler checksum
// skipped, since every chunk's CRC already covers the same bytes.
class Inflater {
 public:
  Inflater() { ok_ = inflateInit2(&z_, -MAX_WBITS) == Z_OK; }
  ~Inflater() {
    if (ok_) inflateEnd(&z_);
  }
  Inflater(const Inflater&) = delete;
  Inflater& operator=(const Inflater&) = delete;

  // Feeds one chunk of compressed data; false once the stream is broken or overflows `out`.
  bool feed(const unsigned char* in, size_t n, unsigned char* out, size_t outSize) {
    while (ok_ && headerSeen_ < 2 && n > 0) {
      header_[headerSeen_++] = *in++;
      --n;
      // Deflate, a window of at most 32 KiB, no preset dictionary, the check bits right.
      if (headerSeen_ == 2)
        ok_ = (header_[0] & 0x0f) == 8 && (header_[0] >> 4) <= 7 && !(header_[1] & 0x20) &&
              (header_[0] * 256 + header_[1]) % 31 == 0;
    }
    if (!ok_ || done_ || n == 0) return ok_;
    z_.next_in = const_cast<Bytef*>(in);
    z_.avail_in = static_cast<uInt>(n);
    z_.next_out = out + z_.total_out;
    z_.avail_out = static_cast<uInt>(outSize - z_.total_out);
    const int r = inflate(&z_, Z_NO_FLUSH);
    if (r == Z_STREAM_END) done_ = true;
    else if (r != Z_OK && !(r == Z_BUF_ERROR && z_.avail_in == 0)) ok_ = false;
    return ok_;
  }
  bool finished(size_t expected) const { return ok_ && done_ && z_.total_out == expected; }

 private:
  z_stream z_{};
  unsigned char header_[2] = {};
  int headerSeen_ = 0;
  bool ok_ = false;
  bool done_ = false;
};

}  // namespace

SDL_Surface* decodeRgbaPng(const std::string& file) {
  static const unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  const auto* p = reinterpret_cast<const unsigned char*>(file.data());
  const size_t size = file.size();
  if (size < 8 + 25 || std::memcmp(p, kSignature, 8) != 0) return nullptr;

  size_t at = 8;
  uint32_t width = 0, height = 0;
  size_t stride = 0, rawSize = 0;
  unsigned char* raw = nullptr;  // the filtered rows, each behind its filter byte
  Inflater inflater;
  bool header = false, ended = false, broken = false;
  while (!ended && !broken && at + 12 <= size) {
    const uint32_t length = pngWord(p + at);
    if (length > size - at - 12) break;
    const unsigned char* type = p + at + 4;
    const unsigned char* data = p + at + 8;
    if (pngWord(data + length) != uint32_t(crc32(0, type, length + 4))) break;
    at += 12 + length;
    if (!header) {
      // 8 bits a channel, colour type 6 (RGBA), deflate, the standard filters, no interlace.
      if (std::memcmp(type, "IHDR", 4) != 0 || length != 13 || data[8] != 8 || data[9] != 6 || data[10] != 0 ||
          data[11] != 0 || data[12] != 0)
        break;
      width = pngWord(data);
      height = pngWord(data + 4);
      if (width == 0 || height == 0 || width > 16384 || height > 16384) break;
      stride = size_t(width) * 4;
      rawSize = (stride + 1) * height;
      raw = static_cast<unsigned char*>(std::malloc(rawSize));
      if (!raw) break;
      header = true;
    } else if (std::memcmp(type, "IDAT", 4) == 0) {
      broken = !inflater.feed(data, length, raw, rawSize);
    } else if (std::memcmp(type, "IEND", 4) == 0) {
      ended = true;
    } else if (!(type[0] & 0x20) && std::memcmp(type, "PLTE", 4) != 0) {
      broken = true;  // a critical chunk this path does not know
    }
  }
  SDL_Surface* s = nullptr;
  if (ended && !broken && inflater.finished(rawSize)) {
    s = SDL_CreateRGBSurfaceWithFormat(0, int(width), int(height), 32, SDL_PIXELFORMAT_RGBA32);
    for (uint32_t y = 0; s && y < height; ++y) {
      unsigned char* row = static_cast<unsigned char*>(s->pixels) + size_t(y) * s->pitch;
      const unsigned char* prior = y ? row - s->pitch : nullptr;
      std::memcpy(row, raw + y * (stride + 1) + 1, stride);
      if (!unfilter(raw[y * (stride + 1)], row, prior, stride)) {
        SDL_FreeSurface(s);
        s = nullptr;
      }
    }
  }
  std::free(raw);
  return s;
}

#else

SDL_Surface* decodeRgbaPng(const std::string&) { return nullptr; }

#endif

}  // namespace bh
