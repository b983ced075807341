#pragma once
// ScriptPlayer: feeds an input script's actions of each frame to the pointer and the UI, just
// before that frame, so a scripted run sees what a player's hand would have done.
#include <cstddef>
#include <cstdint>
#include <string>

#include "app/cli/InputScript.h"

namespace lf {

class ContentSet;
class Input;
class Scene;
class UiSystem;

class ScriptPlayer {
 public:
  ScriptPlayer(InputScript script, Input& input, UiSystem& ui);

  // Plays the actions of `frame` and any earlier ones not played yet.
  void BeforeFrame(uint64_t frame);

  // A click names a button of the loaded scene (by name or path, as UiSystem::ClickByName
  // finds it) or of a template, whose copies may appear later. Empty when every click does;
  // else the one-line error for the first that does not, naming `scriptPath` and its line.
  static std::string UnknownClickTarget(const InputScript& script, const Scene& scene, const ContentSet& content,
                                        const std::string& scriptPath);

 private:
  InputScript script_;
  Input& input_;
  UiSystem& ui_;
  size_t next_ = 0;
};

}  // namespace lf
