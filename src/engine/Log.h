#pragma once
// The engine's debug log. Lines go to stderr (unless quiet) and, while a capture is open,
// into a list that tests read.
#include <string>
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
  // Every game line written since the engine started (replay expectations read it).
  const std::vector<std::string>& history() const { return history_; }

 private:
  bool quiet_ = false;
  bool capturing_ = false;
  std::vector<std::string> captured_;
  std::vector<std::string> history_;
};

}  // namespace bh
