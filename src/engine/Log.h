#pragma once
// The engine's debug log. Lines go to stderr (unless quiet) and, while a capture is open,
// into a list that tests read.
#include <deque>
#include <string>
#include <unordered_map>
#include <vector>

namespace bh {

class Log {
 public:
  void write(const std::string& line);
  // Engine diagnostics (load errors, warnings) are kept apart from the game's own lines.
  void engine(const std::string& line);

  void setQuiet(bool quiet) { quiet_ = quiet; }
  void beginCapture() { capturing_ = true; captured_.clear(); }
  void endCapture() { capturing_ = false; }
  const std::vector<std::string>& captured() const { return captured_; }
  bool contains(const std::string& line) const;
  int count(const std::string& line) const;
  // How many times a game line was written since the engine started (replay expectations).
  int written(const std::string& line) const;
  // The latest game lines, oldest first: at most kHistory, so a long run stays small.
  static constexpr size_t kHistory = 1000;
  const std::deque<std::string>& history() const { return history_; }

 private:
  bool quiet_ = false;
  bool capturing_ = false;
  std::vector<std::string> captured_;
  std::deque<std::string> history_;
  std::unordered_map<std::string, int> written_;
};

}  // namespace bh
