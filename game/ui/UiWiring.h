#pragma once
// UiWiring: the sources that connect the UI to what a player touches and sees (the primary
// pointer, the panel keys, the scene's main camera for world labels), shared by the game, the
// bot's tests and the benchmarks so that all of them hear and place the UI alike.

#include "engine/ui/UiSystem.h"

namespace lf {

class Scene;

UiSystem::PointerSource PrimaryPointerSource();
// Space or Enter submits, Down or Tab moves the focus on, Up moves it back.
UiSystem::KeySource PanelKeySource();
// Nothing for a point behind the camera or a scene without one. The scene must outlive the UI's use.
UiSystem::WorldToScreen MainCameraProjection(Scene& scene);

}  // namespace lf
