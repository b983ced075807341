/*
 * Builds the callables through which the UI reads input and places world points; each looks up its
 * pointer, keys or camera when called.
 */
#include "game/ui/UiWiring.h"

#include "engine/input/Input.h"
#include "engine/render/Camera.h"

namespace lf {

UiSystem::PointerSource PrimaryPointerSource() {
  return [] {
    const Pointer& p = Input::Primary();
    return PointerState{p.WentDown(), p.IsHeld(), p.WentUp(), p.Position()};
  };
}

UiSystem::KeySource PanelKeySource() {
  return [] {
    const Keyboard& k = Input::Keys();
    return UiKeys{k.WentDown(Key::Space) || k.WentDown(Key::Enter), k.WentDown(Key::Down) || k.WentDown(Key::Tab),
                  k.WentDown(Key::Up)};
  };
}

UiSystem::WorldToScreen MainCameraProjection(Scene& scene) {
  // Holds the scene by reference and asks for its main camera on every call, so a change of camera
  // needs no new wiring.
  return [&scene](Vec3 world) -> std::optional<Vec3> {
    Camera* camera = Camera::Main(&scene);
    if (!camera) return std::nullopt;
    Vec3 p = camera->WorldToScreenPoint(world);
    if (p.z <= 0.0f) return std::nullopt;
    return p;
  };
}

}  // namespace lf
