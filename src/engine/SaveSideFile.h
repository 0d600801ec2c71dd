#pragma once
// The side file beside a save (PATH.pending) that keeps the batches the game could not land
// before it closed (the save was held by another program for longer than the exit waits).
// The next start lands them before anything reads the save, then removes the file.
//
// It is text, one record a line, each batch whole and each value with its kind:
//
//   brickhop pending progress 1
//   batch 2
//   i 5 coins 35                  (kind, key length, key, value)
//   f 9 xPosition 0x0p+0          (floats exactly, in hexadecimal)
//   s 3 trM 4 trM1                (strings by length, so any byte may appear)
//   clear                         (a batch that deleted all progress)
//   end 2 9f1c0a77d3b2e541        (batches, and a check sum of everything above)
//
// It is written whole or not at all (a temporary file, synced, renamed over, the folder
// synced), and read whole or not at all: a file that does not check out is never applied.
#include <string>
#include <vector>

#include "engine/Prefs.h"

namespace bh::sidefile {

struct Batch {
  bool clear = false;   // the batch deleted all progress (and holds no writes)
  Prefs::Writes writes;
};

std::string pathFor(const std::string& savePath);

// The text of a side file holding `batches`, and back; false with *error (what is wrong and
// where) when the text is not a whole side file.
std::string format(const std::vector<Batch>& batches);
bool parse(const std::string& text, std::vector<Batch>* batches, std::string* error);

// Writes the side file atomically; false with *error.
bool write(const std::string& path, const std::vector<Batch>& batches, std::string* error);

enum class Read { none, ok, damaged };
// none: there is no side file; damaged: *error says why (it cannot be read or does not check out).
Read read(const std::string& path, std::vector<Batch>* batches, std::string* error);

// Removes the side file and syncs its folder: once newer progress lands after it, a crash
// cannot bring the older batches back over it.
bool remove(const std::string& path, std::string* error);

// The number of values the batches hold.
size_t valueCount(const std::vector<Batch>& batches);

}  // namespace bh::sidefile
