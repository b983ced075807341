/*
 * Draws the editor's panels over the scene and turns mouse drags into a free view. Draw reads the
 * mouse into view_, writes that view onto the main camera's object and then draws the panels,
 * whose edits go straight into the live objects and set modified_. While the view drives the
 * camera, the object's transform holds the view's pose and cameraPose_ holds the scene's. Save and
 * ViewFromGameCamera put the scene pose back for as long as they need it, then apply the view
 * again.
 */
#include "app/editor/Editor.h"

#include <imgui.h>
#include <imgui_stdlib.h>

#include <cstdio>

#include "app/editor/FieldInspector.h"
#include "engine/render/Camera.h"

namespace lf {
namespace {

constexpr float kDegreesPerPixel = 0.3f;  // orbit speed of a drag
constexpr float kPanelWidth = 340.0f;     // Scene and Inspector panels, pixels
constexpr float kToolbarHeight = 96.0f;
const ImVec4 kOkColour(0.55f, 0.9f, 0.55f, 1.0f);
const ImVec4 kErrorColour(1.0f, 0.45f, 0.4f, 1.0f);
const ImVec4 kInactiveColour(0.6f, 0.6f, 0.6f, 1.0f);

// Names are path steps: '/' and '#' would change what paths in content mean.
int RejectPathCharacters(ImGuiInputTextCallbackData* data) { return data->EventChar == '/' || data->EventChar == '#'; }

}  // namespace

WindowOptions Editor::WindowSettings() {
  WindowOptions options;
  options.title = "Lanefire editor";
  options.width = 1280;
  options.height = 800;
  options.minWidth = 960;
  options.minHeight = 600;
  options.keepPortrait = false;
  return options;
}

Editor::Editor(Scene& scene, const ContentSet& content, std::string contentFolder)
    : scene_(scene), content_(content), folder_(std::move(contentFolder)) {}

Editor::~Editor() {
  if (modified_) std::fprintf(stderr, "lanefire: the editor closed with unsaved changes\n");
}

void Editor::Draw() {
  HandleViewInput();
  DriveCamera();
  DrawToolbar();
  DrawHierarchy();
  DrawInspector();
}

// --- The view --------------------------------------------------------------------------------

void Editor::HandleViewInput() {
  ImGuiIO& io = ImGui::GetIO();
  // A drag belongs to the view only when it starts outside every panel.
  bool overPanel = io.WantCaptureMouse;
  // The flag is set by the press and held until the release, so a drag begun in the view goes on
  // while it crosses a panel. The index is ImGui's button number: 0 left, 1 right, 2 middle.
  for (int button = 0; button < 3; ++button) {
    if (ImGui::IsMouseClicked(button) && !overPanel) dragging_[button] = true;
    if (!ImGui::IsMouseDown(button)) dragging_[button] = false;
  }
  Vec2 delta(io.MouseDelta.x, io.MouseDelta.y);
  // Shift is read each frame, so pressing it during a left or right drag switches from orbit to
  // pan without a new click.
  bool pan = dragging_[ImGuiMouseButton_Middle] ||
             (io.KeyShift && (dragging_[ImGuiMouseButton_Left] || dragging_[ImGuiMouseButton_Right]));
  if (pan) {
    Camera* camera = Camera::Main(&scene_);
    view_.PanByPixels(delta, camera ? camera->fieldOfView : 60.0f, io.DisplaySize.y);
  } else if (dragging_[ImGuiMouseButton_Left] || dragging_[ImGuiMouseButton_Right]) {
    // As if the scene were grabbed: dragging right carries it right, down tilts it toward you.
    view_.Orbit(delta.x * kDegreesPerPixel, delta.y * kDegreesPerPixel);
  }
  if (!overPanel && io.MouseWheel != 0.0f) view_.Zoom(io.MouseWheel);
}

void Editor::DriveCamera() {
  Camera* camera = Camera::Main(&scene_);
  GameObject* object = camera ? &camera->gameObject() : nullptr;
  if (object != camera_.Get()) {
    // The main camera changed (or this is the first frame): the old one gets its pose back,
    // the new one's pose is kept aside and the view starts from it.
    if (GameObject* old = camera_.Get()) old->transform().SetLocalPose(cameraPose_.position, cameraPose_.rotation);
    // cameraPose_ has room for one pose, so the old camera must get it back before the new
    // camera's pose replaces it.
    camera_ = object;
    if (object) {
      cameraPose_ = {object->transform().LocalPosition(), object->transform().LocalRotation()};
      // The pose kept aside is local, but the view starts from the world pose, so a camera under a
      // parent is viewed from where it really stands.
      view_ = OrbitCamera::Facing(object->transform().Position(), object->transform().Rotation());
    }
  }
  // Runs even without mouse input, so a focus set by the Inspector after the last camera step
  // reaches the camera now.
  if (object) ApplyView(*object);
}

// Overwrites the transform's position and rotation, so cameraPose_ must already hold the scene
// pose.
void Editor::ApplyView(GameObject& camera) { camera.transform().SetPositionAndRotation(view_.Position(), view_.Rotation()); }

void Editor::ViewFromGameCamera() {
  GameObject* camera = camera_.Get();
  if (!camera) return;
  // The local pose goes onto the transform first, so that the world pose read next takes in the
  // camera's parents.
  camera->transform().SetLocalPose(cameraPose_.position, cameraPose_.rotation);
  view_ = OrbitCamera::Facing(camera->transform().Position(), camera->transform().Rotation());
  ApplyView(*camera);
}

// --- Save ------------------------------------------------------------------------------------

SaveOutcome Editor::Save() {
  GameObject* camera = camera_.Get();
  // The camera wears its own pose while the live scene is written; otherwise the editor's view
  // would be saved as the pose the game starts with.
  if (camera) camera->transform().SetLocalPose(cameraPose_.position, cameraPose_.rotation);
  SaveOutcome outcome = SaveSceneFile(scene_, content_, folder_);
  if (camera) ApplyView(*camera);
  // A failed save leaves modified_ as it was, so the unsaved warning stays.
  if (outcome.ok) modified_ = false;
  status_ = outcome.message;
  statusOk_ = outcome.ok;
  return outcome;
}

// --- Panels ----------------------------------------------------------------------------------

void Editor::DrawToolbar() {
  ImGuiIO& io = ImGui::GetIO();
  // Fills the gap between the side panels: 1280 - 2 * 340 = 600 pixels. In a window narrower than
  // 880 pixels the floor of 200 applies.
  float width = io.DisplaySize.x - 2.0f * kPanelWidth;
  ImGui::SetNextWindowPos(ImVec2(kPanelWidth, 0.0f), ImGuiCond_FirstUseEver);
  ImGui::SetNextWindowSize(ImVec2(width > 200.0f ? width : 200.0f, kToolbarHeight), ImGuiCond_FirstUseEver);
  if (ImGui::Begin("Editor", nullptr, ImGuiWindowFlags_NoCollapse)) {
    if (ImGui::Button("Save")) Save();
    ImGui::SameLine();
    if (ImGui::Button("Game view")) ViewFromGameCamera();
    if (modified_) {
      ImGui::SameLine();
      ImGui::TextColored(kErrorColour, "unsaved changes");
    }
    ImGui::TextDisabled("drag: orbit   middle or shift drag: pan   wheel: zoom");
    if (!camera_) ImGui::TextColored(kErrorColour, "the scene has no main camera: nothing to look through");
    // The message goes through "%s" so that a percent sign in it is not read as a format.
    if (!status_.empty()) ImGui::TextColored(statusOk_ ? kOkColour : kErrorColour, "%s", status_.c_str());
  }
  ImGui::End();
}

void Editor::DrawHierarchy() {
  ImGuiIO& io = ImGui::GetIO();
  ImGui::SetNextWindowPos(ImVec2(0.0f, 0.0f), ImGuiCond_FirstUseEver);
  ImGui::SetNextWindowSize(ImVec2(kPanelWidth, io.DisplaySize.y), ImGuiCond_FirstUseEver);
  if (ImGui::Begin("Scene")) {
    for (size_t i = 0; i < scene_.RootCount(); ++i) DrawNode(*scene_.Root(i));
  }
  ImGui::End();
}

void Editor::DrawNode(GameObject& object) {
  if (object.IsDestroyPending()) return;
  ImGuiTreeNodeFlags flags = ImGuiTreeNodeFlags_OpenOnArrow | ImGuiTreeNodeFlags_OpenOnDoubleClick |
                             ImGuiTreeNodeFlags_SpanAvailWidth;
  // A leaf has no arrow but still counts as open, so it too reaches TreePop below.
  if (object.ChildCount() == 0) flags |= ImGuiTreeNodeFlags_Leaf;
  if (&object == selected_.Get()) flags |= ImGuiTreeNodeFlags_Selected;
  bool inactive = !object.ActiveInHierarchy();
  if (inactive) ImGui::PushStyleColor(ImGuiCol_Text, kInactiveColour);
  // The object's address is the widget id, so siblings with the same name open and close
  // separately.
  bool open = ImGui::TreeNodeEx(&object, flags, "%s", object.Name().c_str());
  if (inactive) ImGui::PopStyleColor();
  if (ImGui::IsItemClicked() && !ImGui::IsItemToggledOpen()) selected_ = &object;
  if (!open) return;
  for (size_t i = 0; i < object.ChildCount(); ++i) DrawNode(*object.Child(i));
  ImGui::TreePop();
}

void Editor::DrawInspector() {
  ImGuiIO& io = ImGui::GetIO();
  ImGui::SetNextWindowPos(ImVec2(io.DisplaySize.x - kPanelWidth, 0.0f), ImGuiCond_FirstUseEver);
  ImGui::SetNextWindowSize(ImVec2(kPanelWidth, io.DisplaySize.y), ImGuiCond_FirstUseEver);
  if (ImGui::Begin("Inspector")) {
    GameObject* object = selected_.Get();
    if (!object || object->IsDestroyPending()) {
      ImGui::TextDisabled("select an object in the Scene panel");
    } else {
      ImGui::PushItemWidth(-ImGui::GetWindowWidth() * 0.4f);
      std::string name = object->Name();
      // The box edits a copy, so emptying it while typing a new name leaves the object with its
      // last non-empty name.
      if (ImGui::InputText("name", &name, ImGuiInputTextFlags_CallbackCharFilter, RejectPathCharacters) &&
          !name.empty()) {
        object->SetName(name);
        MarkModified(true);
      }
      // This is the object's own flag: under an inactive parent it can be ticked while the tree
      // shows the object greyed.
      bool active = object->ActiveSelf();
      if (ImGui::Checkbox("active", &active)) {
        object->SetActive(active);
        MarkModified(true);
      }
      ImGui::SameLine();
      if (ImGui::SmallButton("Focus view here")) view_.SetFocus(object->transform().Position());
      DrawTransform(*object);
      for (size_t i = 0; i < object->ComponentCount(); ++i) DrawComponent(*object->ComponentAt(i));
      ImGui::PopItemWidth();
    }
  }
  ImGui::End();
}

void Editor::DrawTransform(GameObject& object) {
  if (!ImGui::CollapsingHeader("Transform", ImGuiTreeNodeFlags_DefaultOpen)) return;
  Transform& t = object.transform();
  // The main camera is moved by the view; here the designer sets the pose the game starts with.
  bool isCamera = &object == camera_.Get();
  if (isCamera) ImGui::TextDisabled("the game camera's pose (the view moves freely)");
  Vec3 position = isCamera ? cameraPose_.position : t.LocalPosition();
  Quat rotation = isCamera ? cameraPose_.rotation : t.LocalRotation();
  Vec3 scale = t.LocalScale();

  if (ImGui::DragFloat3("position", &position.x, 0.05f, 0.0f, 0.0f, "%.3f")) {
    if (isCamera)
      cameraPose_.position = position;
    else
      t.SetLocalPosition(position);
    MarkModified(true);
  }
  // The angles are remembered under the object's id, so selecting another object reads them afresh
  // from its rotation.
  Vec3 degrees = euler_.Get(object.Id(), rotation);
  if (ImGui::DragFloat3("rotation", &degrees.x, 0.5f, 0.0f, 0.0f, "%.2f")) {
    rotation = euler_.Set(object.Id(), degrees);
    if (isCamera)
      cameraPose_.rotation = rotation;
    else
      t.SetLocalRotation(rotation);
    MarkModified(true);
  }
  // Scale needs no camera case, because the view sets only position and rotation.
  if (ImGui::DragFloat3("scale", &scale.x, 0.01f, 0.0f, 0.0f, "%.3f")) {
    t.SetLocalScale(scale);
    MarkModified(true);
  }
}

void Editor::DrawComponent(Component& component) {
  // Without the address as id, two components of one type would share widget ids, since their
  // labels match.
  ImGui::PushID(&component);
  if (ImGui::CollapsingHeader(component.TypeName(), ImGuiTreeNodeFlags_DefaultOpen)) {
    bool enabled = component.Enabled();
    if (ImGui::Checkbox("enabled", &enabled)) {
      component.SetEnabled(enabled);
      MarkModified(true);
    }
    // A new inspector for each component keeps FieldCount and Changed about that component alone.
    FieldInspector inspector(scene_, content_, pickerFilter_);
    component.VisitFields(inspector);
    if (inspector.FieldCount() == 0) ImGui::TextDisabled("no designer-set fields");
    MarkModified(inspector.Changed());
  }
  ImGui::PopID();
}

}  // namespace lf
