/*
 * Fans each line out to stderr, the log file and the in-memory records. Only write feeds the
 * capture, the history and the tallies; engine and info stop at the terminal and the file, so
 * contains, count and written never see their lines.
 */
#include "engine/Log.h"

#include <algorithm>
#include <cstdio>

#include "engine/LogFile.h"

namespace bh {

void Log::write(const std::string& line) {
  if (!quiet_) std::fprintf(stderr, "%s\n", line.c_str());
  if (file_) file_->line(line);
  if (capturing_) captured_.push_back(line);
  history_.push_back(line);
  if (history_.size() > kHistory) history_.pop_front();
  ++written_[line];
}

int Log::written(const std::string& line) const {
  auto it = written_.find(line);
  return it == written_.end() ? 0 : it->second;
}

void Log::engine(const std::string& line) {
  std::fprintf(stderr, "brickhop: %s\n", line.c_str());
  if (file_) file_->line("brickhop: " + line);
}

void Log::info(const std::string& line) {
  if (!quiet_) std::fprintf(stderr, "brickhop: %s\n", line.c_str());
  if (file_) file_->line("brickhop: " + line);
}

bool Log::contains(const std::string& line) const { return count(line) > 0; }

int Log::count(const std::string& line) const {
  return static_cast<int>(std::count(captured_.begin(), captured_.end(), line));
}

}  // namespace bh
