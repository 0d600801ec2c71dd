#pragma once
// The engine's debug log. Lines go to stderr (unless quiet), to the log file when one is set
// (LogFile.h) and, while a capture is open, into a list that tests read.
#include <deque>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace bh {

class LogFile;

class Log {
 public:
  void write(const std::string& line);
  // Engine diagnostics (load errors, warnings) are kept apart from the game's own lines; they
  // always reach the terminal.
  void engine(const std::string& line);
  // Engine notes that are no fault (no sound device, say): the terminal only unless quiet.
  void info(const std::string& line);

  // Every line also goes to `file` (shared by the logs of one run); null for none.
  void setFile(std::shared_ptr<LogFile> file) { file_ = std::move(file); }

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
  std::shared_ptr<LogFile> file_;
  bool capturing_ = false;
  std::vector<std::string> captured_;
  std::deque<std::string> history_;
  std::unordered_map<std::string, int> written_;
};

}  // namespace bh
