// Asset paths and files: data may only name files inside the asset root, and every error names
// the file as the player or author sees it.
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/Loader.h"
#include "engine/Registry.h"

namespace bh {

namespace fs = std::filesystem;

bool normaliseAssetPath(const std::string& path, std::string* normalised, std::string* why) {
  auto refuse = [&](const std::string& w) {
    if (why) *why = w;
    return false;
  };
  if (path.empty()) return refuse("empty path");
  if (path.find('\0') != std::string::npos) return refuse("the path holds a NUL character");
  if (path.find('\\') != std::string::npos) return refuse("write paths with '/', not '\\'");
  fs::path p(path);
  if (p.is_absolute() || p.has_root_name() || p.has_root_directory())
    return refuse("absolute paths are not allowed; name a file inside the asset directory");
  fs::path n = p.lexically_normal();
  std::string s = n.generic_string();
  if (s.empty() || s == "." || s.back() == '/') return refuse("the path names a directory, not a file");
  if (*n.begin() == "..") return refuse("the path leaves the asset directory");
  if (normalised) *normalised = s;
  return true;
}

std::string assetDisplayPath(const std::string& assetRoot, const std::string& path) {
  return (fs::path(assetRoot) / path).lexically_normal().string();
}

// Reads a file under the asset root as text; throws LoadError naming the file.
std::string readAssetText(const std::string& assetRoot, const std::string& path) {
  std::string display = assetDisplayPath(assetRoot, path);
  std::error_code ec;
  fs::path full = fs::path(assetRoot) / path;
  // One status for both checks, and the file read straight into its string: a scene load reads
  // every template it uses.
  const fs::file_status st = fs::status(full, ec);
  if (!fs::exists(st)) throw LoadError(display + ": missing file");
  if (!fs::is_regular_file(st)) throw LoadError(display + ": not a regular file");
  std::ifstream in(full, std::ios::binary | std::ios::ate);
  if (!in) throw LoadError(display + ": cannot be read");
  const std::streamoff size = in.tellg();
  std::string text;
  if (size > 0) {
    text.resize(static_cast<size_t>(size));
    in.seekg(0);
    in.read(text.data(), size);
    text.resize(static_cast<size_t>(in.gcount()));
  }
  // Whatever follows (a file that grew since, or one whose size was not known) is read too.
  std::stringstream rest;
  if (in.good() && in.peek() != std::ifstream::traits_type::eof()) {
    rest << in.rdbuf();
    text += rest.str();
  }
  return text;
}

JsonTooDeep::JsonTooDeep()
    : std::runtime_error("arrays and objects nest deeper than " + std::to_string(kMaxJsonDepth) + " levels") {}

Json parseJsonBounded(const std::string& text, bool allowComments) {
  // The parser reports each array or object as it opens, with the number of those around it.
  auto bound = [](int depth, Json::parse_event_t event, Json&) {
    if (depth >= kMaxJsonDepth && (event == Json::parse_event_t::array_start || event == Json::parse_event_t::object_start))
      throw JsonTooDeep();
    return true;
  };
  return Json::parse(text, bound, true, allowComments);
}

Json parseAssetJson(const std::string& text, const std::string& display) {
  try {
    return parseJsonBounded(text, /*allowComments=*/true);
  } catch (const JsonTooDeep& e) {
    throw LoadError(display + ": malformed JSON: " + e.what());
  } catch (const Json::exception& e) {  // a syntax error, or a number too big for a double
    std::string msg = e.what();
    // "[json.exception.parse_error.101] parse error at line 3, column 5: ..." -> from "parse error".
    if (auto at = msg.find("] "); at != std::string::npos) msg = msg.substr(at + 2);
    throw LoadError(display + ": malformed JSON: " + msg);
  }
}

Json readAssetJson(const std::string& assetRoot, const std::string& path) {
  return parseAssetJson(readAssetText(assetRoot, path), assetDisplayPath(assetRoot, path));
}

}  // namespace bh
