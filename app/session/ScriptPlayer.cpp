/*
 * Replays a script through a cursor that only moves forward, injecting its pointer actions and
 * asking the UI for its named clicks. The static check is separate and uses no player: it looks up
 * the click targets in the scene first, then in the content's templates, and reports the first one
 * without a button.
 */
#include "app/session/ScriptPlayer.h"

#include <string_view>
#include <utility>

#include "engine/content/ContentLoader.h"
#include "engine/content/ContentText.h"
#include "engine/input/Input.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiSystem.h"

namespace lf {
namespace {

// Depth first. The name and the Button must sit on the same object; a namesake without a Button
// does not end the search.
bool HasButtonNamed(const GameObject& object, std::string_view name) {
  if (object.Name() == name && object.GetComponent<Button>()) return true;
  for (size_t i = 0; i < object.ChildCount(); ++i)
    if (HasButtonNamed(*object.Child(i), name)) return true;
  return false;
}

}  // namespace

ScriptPlayer::ScriptPlayer(InputScript script, Input& input, UiSystem& ui)
    : script_(std::move(script)), input_(input), ui_(ui) {}

void ScriptPlayer::BeforeFrame(uint64_t frame) {
  // Stops at the first action of a later frame, so the actions must be in frame order: with frames
  // 3, 3 and 7, a call for 5 plays two and leaves the third.
  while (next_ < script_.actions.size() && script_.actions[next_].frame <= frame) {
    const ScriptAction& a = script_.actions[next_++];
    switch (a.kind) {
      case ScriptAction::Kind::Down: input_.pointer().Inject({PointerAction::Down, a.position}); break;
      case ScriptAction::Kind::Move: input_.pointer().Inject({PointerAction::Move, a.position}); break;
      case ScriptAction::Kind::Up: input_.pointer().Inject({PointerAction::Up, a.position}); break;
      case ScriptAction::Kind::Click: ui_.RequestClick(a.target); break;  // in the frame's input step
    }
  }
}

std::string ScriptPlayer::UnknownClickTarget(const InputScript& script, const Scene& scene, const ContentSet& content,
                                             const std::string& scriptPath) {
  for (const ScriptAction& action : script.actions) {
    if (action.kind != ScriptAction::Kind::Click) continue;
    const std::string& target = action.target;
    // Without a slash, npos + 1 wraps to 0 and the whole target is the name; "Menu/Play" gives
    // "Play".
    std::string_view name = std::string_view(target).substr(target.rfind('/') + 1);
    bool known = false;
    if (target.find('/') != std::string::npos) {
      const GameObject* found = scene.Find(target);
      known = found && found->GetComponent<Button>();
    } else {
      for (size_t i = 0; i < scene.RootCount() && !known; ++i) known = HasButtonNamed(*scene.Root(i), name);
    }
    // Templates are matched by the last name alone, even for a path.
    for (auto it = content.templates.begin(); it != content.templates.end() && !known; ++it)
      known = HasButtonNamed(*it->second, name);
    if (!known)
      return scriptPath + ": line " + std::to_string(action.line) + ": no button " + Quoted(target) +
             " in the scene or its templates";
  }
  return "";
}

}  // namespace lf
