#pragma once
// Silences the process's standard error while it lives: libraries that print their own
// diagnostics straight to it (the sound libraries, looking for a device that is not there)
// say nothing on the terminal. The game's own messages are made afterwards.
namespace bh {

class QuietStderr {
 public:
  explicit QuietStderr(bool quiet = true);
  ~QuietStderr();
  QuietStderr(const QuietStderr&) = delete;
  QuietStderr& operator=(const QuietStderr&) = delete;

 private:
  int saved_ = -1;
};

}  // namespace bh
