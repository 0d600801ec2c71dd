#pragma once
// What may stand at a save's path: nothing yet, a save file, or (as a damaged save that is
// moved aside whole) a directory. A device, a FIFO or a socket is never a save: the game
// neither renames it nor writes beside it. A symbolic link counts as what it points to.
#include <filesystem>
#include <string>

namespace bh::savepath {

// "" when the path may hold a save; otherwise what stands there ("is a character device, not
// a save file").
std::string notAFile(const std::filesystem::file_status& status);
std::string notAFile(const std::string& path);

}  // namespace bh::savepath
