#include "engine/SavePath.h"

namespace bh::savepath {

namespace fs = std::filesystem;

std::string notAFile(const fs::file_status& status) {
  const char* what = nullptr;
  switch (status.type()) {
    case fs::file_type::block: what = "a block device"; break;
    case fs::file_type::character: what = "a character device"; break;
    case fs::file_type::fifo: what = "a FIFO"; break;
    case fs::file_type::socket: what = "a socket"; break;
    case fs::file_type::unknown: what = "of an unknown kind"; break;
    // Absent, a file or a directory; or unreadable, which opening the save reports.
    default: return "";
  }
  return std::string("is ") + what + ", not a save file";
}

std::string notAFile(const std::string& path) {
  std::error_code ec;
  return notAFile(fs::status(path, ec));  // through symbolic links: the kind of the target
}

}  // namespace bh::savepath
