/*
 * Checks, wraps and reads the level titles that a scene file lists. A start-up registration hands
 * the check to the scene loader, and read runs the same check on a file it opens itself, so one
 * set of rules serves both. Faults travel as text: an empty string means fine, and the first fault
 * found ends the check. ofScene builds on read and pads the result to a full scene's worth of
 * entries, even when the file could not be read.
 */
#include "game/LevelTitles.h"

#include <sstream>

#include "engine/Engine.h"
#include "engine/Loader.h"
#include "engine/Log.h"
#include "game/LevelAddress.h"

namespace bh {

namespace {

// The pixel font's capitals, figures and the few marks a title needs.
bool titleCharDrawable(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == ' ' || c == '-' || c == '\'' || c == '!' ||
         c == '?' || c == '.' || c == ',' || c == '&' || c == ':';
}

// Returns the fault, or an empty string when the text is fine or an optional key is absent. A key
// that is present but empty is a fault even when optional. With most at 0 there is no length
// limit: check passes that for an idea, which it measures by its wrapped lines instead.
std::string checkTitleText(const Json& entry, const char* key, std::size_t most, bool required) {
  auto it = entry.find(key);
  if (it == entry.end()) return required ? std::string("no \"") + key + "\"" : "";
  if (!it->is_string()) return std::string("\"") + key + "\" must be a string, got " + it->dump();
  const std::string s = it->get<std::string>();
  if (s.empty() || s.front() == ' ' || s.back() == ' ') return std::string("\"") + key + "\" is empty or starts or ends with a space";
  if (most && s.size() > most)
    return std::string("\"") + key + "\" \"" + s + "\" is " + std::to_string(s.size()) + " characters, at most " +
           std::to_string(most) + " fit";
  // The length above counts bytes, which equals characters for text that passes here, since this
  // loop lets through ASCII only.
  for (char c : s)
    if (!titleCharDrawable(c))
      return std::string("\"") + key + "\" \"" + s + "\" holds '" + c +
             "': use capitals, figures, spaces and - ' ! ? . , & :";
  return "";
}

void registerTitlesSection() { registerSceneSection(LevelTitles::kKey, &LevelTitles::check); }
// Runs during static initialisation; the comma expression gives the void call a value to
// initialise from.
[[maybe_unused]] const bool titlesSectionRegistered = (registerTitlesSection(), true);

}  // namespace

std::vector<std::string> LevelTitles::ideaLines(const std::string& idea) {
  std::vector<std::string> lines;
  std::istringstream words(idea);
  std::string word;
  while (words >> word) {
    // The 1 is the joining space. "STOMP A MUSHROOM, HOP A PIT" grows 5, 7, 17, 21, 23, 27 and so
    // stays on one line of 28. A word too long for a line is not split but gets a line of its own,
    // which check then rejects.
    if (!lines.empty() && lines.back().size() + 1 + word.size() <= kIdeaLine) lines.back() += " " + word;
    else lines.push_back(word);
  }
  return lines;
}

std::string LevelTitles::ideaText(const std::string& idea) {
  std::string out;
  for (const std::string& line : ideaLines(idea)) out += (out.empty() ? "" : "\n") + line;
  return out;
}

std::string LevelTitles::check(const Json& value) {
  if (!value.is_array()) return "must be a list of {\"name\", \"idea\"}, one per level, got " + value.dump();
  if (value.size() > static_cast<std::size_t>(LevelAddress::kLevelsPerScene))
    return "lists " + std::to_string(value.size()) + " levels, a scene holds " +
           std::to_string(LevelAddress::kLevelsPerScene);
  for (std::size_t i = 0; i < value.size(); ++i) {
    const Json& e = value[i];
    const std::string at = "level " + std::to_string(i) + ": ";
    if (!e.is_object()) return at + "must be {\"name\": ..., \"idea\": ...}, got " + e.dump();
    for (auto it = e.begin(); it != e.end(); ++it)
      if (it.key() != "name" && it.key() != "idea") return at + "unknown key \"" + it.key() + "\" (allowed: name, idea)";
    if (std::string why = checkTitleText(e, "name", kMaxName, true); !why.empty()) return at + why;
    if (std::string why = checkTitleText(e, "idea", 0, false); !why.empty()) return at + why;
    if (e.contains("idea")) {
      const std::string idea = e["idea"].get<std::string>();
      const auto lines = ideaLines(idea);
      bool fits = static_cast<int>(lines.size()) <= kIdeaLines;
      // The line count alone is not enough: a single 30-letter word makes one line, yet is wider
      // than the card allows.
      for (const std::string& l : lines) fits = fits && l.size() <= kIdeaLine;
      if (!fits)
        return at + "\"idea\" \"" + idea + "\" does not fit " + std::to_string(kIdeaLines) + " lines of " +
               std::to_string(kIdeaLine) + " characters";
    }
  }
  return "";
}

std::vector<LevelTitle> LevelTitles::read(const std::string& assetRoot, const std::string& scenePath,
                                          std::string* error) {
  std::vector<LevelTitle> out;
  try {
    const Json j = readAssetJson(assetRoot, scenePath);
    if (!j.is_object()) throw LoadError(assetDisplayPath(assetRoot, scenePath) + ": a scene file must be a JSON object");
    auto it = j.find(kKey);
    // A missing key is no fault and leaves error untouched, so the caller must pass in an empty
    // string to tell this from a failure.
    if (it == j.end()) return out;
    if (std::string why = check(*it); !why.empty())
      throw LoadError(assetDisplayPath(assetRoot, scenePath) + ": \"" + kKey + "\": " + why);
    // Relies on check having passed: indexing a const object by a key it lacks is undefined, and
    // only name is known to be there.
    for (const Json& e : *it) out.push_back({e["name"].get<std::string>(), e.value("idea", std::string())});
  } catch (const std::exception& e) {
    if (error) *error = e.what();
    out.clear();
  }
  return out;
}

std::vector<LevelTitle> LevelTitles::ofScene(Engine& engine, int buildIndex, std::string* error) {
  std::vector<LevelTitle> titles;
  if (buildIndex > 0 && engine.hasScene(buildIndex)) {
    std::string why;
    titles = read(engine.assets().root(), engine.buildScenes()[buildIndex], &why);
    if (!why.empty()) {
      engine.log().engine(why);
      if (error) *error = why;
    }
  }
  titles.resize(LevelAddress::kLevelsPerScene);
  if (buildIndex > 0 && engine.hasScene(buildIndex))
    for (int i = 0; i < LevelAddress::kLevelsPerScene; ++i)
      if (titles[i].name.empty()) titles[i].name = "LEVEL " + std::to_string(LevelAddress::of(buildIndex, i).number);
  return titles;
}

}  // namespace bh
