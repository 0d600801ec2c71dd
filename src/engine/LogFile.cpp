#include "engine/LogFile.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace bh {

std::shared_ptr<LogFile> LogFile::open(const std::string& path, std::string* error) {
  namespace fs = std::filesystem;
  std::error_code ec;
  fs::path p(path);
  if (p.has_parent_path()) fs::create_directories(p.parent_path(), ec);
  if (fs::exists(p, ec)) fs::rename(p, fs::path(path + ".1"), ec);  // the last run's log, kept once
  std::FILE* f = std::fopen(path.c_str(), "w");
  if (!f) {
    if (error) *error = "cannot write the log " + path + ": " + std::strerror(errno);
    return nullptr;
  }
  return std::shared_ptr<LogFile>(new LogFile(f, path));
}

LogFile::~LogFile() { std::fclose(f_); }

void LogFile::line(const std::string& text) {
  if (full_) return;
  if (written_ + text.size() + 1 > kMaxBytes) {
    std::fputs("(the log is full; later lines are left out)\n", f_);
    std::fflush(f_);
    full_ = true;
    return;
  }
  std::fputs(text.c_str(), f_);
  std::fputc('\n', f_);
  // Flushed line by line: the lines before a crash are the ones that matter.
  std::fflush(f_);
  written_ += text.size() + 1;
}

}  // namespace bh
