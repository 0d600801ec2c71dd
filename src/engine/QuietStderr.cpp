/*
 * Points standard error at /dev/null while the object lives, keeping a duplicate of the old
 * descriptor in saved_ so the destructor can restore it.
 */
#include "engine/QuietStderr.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>

namespace bh {

QuietStderr::QuietStderr(bool quiet) {
  if (!quiet) return;
  std::fflush(stderr);
  int null = ::open("/dev/null", O_WRONLY);
  if (null < 0) return;
  saved_ = ::dup(STDERR_FILENO);
  if (saved_ >= 0) ::dup2(null, STDERR_FILENO);
  ::close(null);
}

QuietStderr::~QuietStderr() {
  if (saved_ < 0) return;
  std::fflush(stderr);
  ::dup2(saved_, STDERR_FILENO);
  ::close(saved_);
}

}  // namespace bh
