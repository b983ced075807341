#pragma once
// Editor: what `lanefire --edit` adds on top of the scene, drawn as Dear ImGui windows from the
// renderer's overlay hook. The scene runs in edit mode (no time passes; only components that
// run in edit mode step, such as the chunk preview), and the editor offers:
//   - Scene: the objects as a tree; clicking one selects it;
//   - Inspector: the selected object's name, active flag, local pose (rotation in Euler
//     degrees) and the designer-set fields of each of its components, all editable;
//   - a free view that orbits around a focus point (left or right drag), pans (middle drag,
//     or shift and drag) and zooms (wheel), driving the scene's main camera object;
//   - Save, which writes the scene back to the content folder's scene file, and only then.
//
// The main camera is moved by the view, but its own pose in the scene (the one the game
// starts with) is kept aside: the Inspector edits that pose and Save writes it.
#include <string>

#include "app/editor/EulerAngleMemory.h"
#include "app/editor/OrbitCamera.h"
#include "app/editor/SceneFile.h"
#include "engine/content/ContentSet.h"
#include "engine/render/Window.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Scene.h"

namespace lf {

class Editor {
 public:
  // A landscape window with room for the panels beside the view.
  static WindowOptions WindowSettings();

  // `content` is what the scene was loaded from; `contentFolder` is where Save writes.
  Editor(Scene& scene, const ContentSet& content, std::string contentFolder);
  ~Editor();
  Editor(const Editor&) = delete;
  Editor& operator=(const Editor&) = delete;

  // The overlay, inside the ImGui frame: reads the mouse for the view, moves the main camera,
  // draws the panels and applies the designer's edits.
  void Draw();

  // Writes the scene (with the main camera at its own pose); the outcome is also the status line.
  SaveOutcome Save();

  void Select(GameObject* object) { selected_ = object; }
  GameObject* Selected() const { return selected_.Get(); }
  OrbitCamera& View() { return view_; }
  // Puts the view where the game's camera stands.
  void ViewFromGameCamera();

  // Edited since the last successful save.
  bool Modified() const { return modified_; }
  const std::string& Status() const { return status_; }

 private:
  struct Pose {
    Vec3 position{0.0f};
    Quat rotation = kIdentity;
  };

  void HandleViewInput();
  void DriveCamera();
  void ApplyView(GameObject& camera);
  void DrawToolbar();
  void DrawHierarchy();
  void DrawNode(GameObject& object);
  void DrawInspector();
  void DrawTransform(GameObject& object);
  void DrawComponent(Component& component);
  void MarkModified(bool changed) { modified_ = modified_ || changed; }

  Scene& scene_;
  const ContentSet& content_;
  std::string folder_;

  ObjectRef selected_;
  EulerAngleMemory euler_;
  std::string pickerFilter_;

  OrbitCamera view_;
  ObjectRef camera_;  // the main camera's object the view drives
  Pose cameraPose_;   // its local pose in the scene, as saved
  bool dragging_[3] = {};

  bool modified_ = false;
  std::string status_;
  bool statusOk_ = true;
};

}  // namespace lf
