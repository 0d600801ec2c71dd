#pragma once
// The file the debug log is kept in (brickhop.log beside the saved progress). Opening it keeps
// the previous run's file as PATH.1; one run writes at most kMaxBytes, then a last line says
// that the rest was left out, so a long session cannot fill the disk.
#include <cstdio>
#include <memory>
#include <string>

namespace bh {

class LogFile {
 public:
  static constexpr size_t kMaxBytes = 4u << 20;

  // Null with `error` set when the file cannot be made.
  static std::shared_ptr<LogFile> open(const std::string& path, std::string* error);
  ~LogFile();
  LogFile(const LogFile&) = delete;
  LogFile& operator=(const LogFile&) = delete;

  void line(const std::string& text);
  const std::string& path() const { return path_; }

 private:
  LogFile(std::FILE* f, std::string path) : f_(f), path_(std::move(path)) {}
  std::FILE* f_;
  std::string path_;
  size_t written_ = 0;
  bool full_ = false;
};

}  // namespace bh
