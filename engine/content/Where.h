#pragma once
// Where: a place inside a content file, for problem reports. Paths read like the content:
// objects by name joined with '/', a component after '#', a field or key after '.', a list
// element in brackets: "Road/Chunk 1#Mover.levels[2].speed". A long name or key is shortened.
#include <cstddef>
#include <string>
#include <string_view>

#include "engine/content/ShortText.h"

namespace lf {

struct Where {
  std::string_view file;  // points at a name the content set keeps for its whole life
  std::string path;

  Where Key(std::string_view key) const { return {file, path.empty() ? Shortened(key) : path + "." + Shortened(key)}; }
  Where Index(size_t i) const { return {file, path + "[" + std::to_string(i) + "]"}; }
  Where Child(std::string_view name) const { return {file, path.empty() ? Shortened(name) : path + "/" + Shortened(name)}; }
  Where OfComponent(std::string_view type) const { return {file, path + "#" + Shortened(type)}; }
  Where Bracket(std::string_view key) const { return {file, path + "[" + Shortened(key) + "]"}; }
};

}  // namespace lf
