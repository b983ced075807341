/*
 * Drives an Editor with simulated ImGui frames over the fixture's scene. Mouse state set on
 * `imgui` takes effect at the next Draw(), which also puts the scene camera where the orbit view
 * stands, so tests draw first and then read the view, the camera's transform or the file written
 * by Save(). Laying a preview row needs engine.Frame() too, because the component acts there and
 * not in Draw(). Two rules recur: looking around and drawing leave the scene unmodified, and a
 * drag or wheel turn over a panel does not reach the view.
 */
#include "app/editor/Editor.h"

#include "EditorFixture.h"
#include "engine/content/ContentSaver.h"
#include "engine/content/Json.h"
#include "engine/math/MathUtil.h"
#include "engine/render/Camera.h"
#include "game/track/ChunkPreview.h"

namespace lf::test {
namespace {

class EditorTest : public EditorSceneFixture {
 protected:
  void SetUp() override {
    EditorSceneFixture::SetUp();
    editor = std::make_unique<Editor>(engine.scene(), *content, folder.string());
  }
  void TearDown() override {
    // The editor was built on the fixture's scene and content, so it goes before the fixture takes
    // them down.
    editor.reset();
    EditorSceneFixture::TearDown();
  }
  void Draw() {
    imgui.Frame([&] { editor->Draw(); });
  }
  // A drag of the left button from `from` by `by`, one frame per step.
  void Drag(ImVec2 from, ImVec2 by) {
    // One frame with the button still up lets ImGui register the pointer at the start point before
    // the press; press, move and release then each get a frame of their own.
    imgui.mouse = from;
    Draw();
    imgui.left = true;
    Draw();
    imgui.mouse = ImVec2(from.x + by.x, from.y + by.y);
    Draw();
    imgui.left = false;
    Draw();
  }
  Json SavedScene() { return Json::parse(ReadText(folder / kSceneFileName), nullptr, true, true); }
  GameObject& CameraObject() { return *Find("Camera"); }

  ImGuiFrames imgui;
  std::unique_ptr<Editor> editor;
  const ImVec2 kOpenView{640.0f, 500.0f};  // between the panels, under the toolbar
};

TEST_F(EditorTest, FindsTheMainCameraOfTheEditedScene) {
  ASSERT_NE(Camera::Main(&engine.scene()), nullptr) << "cameras take part in edit mode";
  Draw();
  Vec3 position = CameraObject().transform().Position();
  EXPECT_NEAR(position.y, 6.0f, 1e-4f) << "the view starts where the game camera stands";
  EXPECT_NEAR(position.z, -8.0f, 1e-4f);
  EXPECT_NEAR(editor->View().Focus().y, 0.0f, 1e-4f);
}

TEST_F(EditorTest, TheViewDrivesTheCameraButSaveWritesTheCamerasOwnPose) {
  Draw();
  editor->View().Orbit(60.0f, 20.0f);
  editor->View().Zoom(-3.0f);
  Draw();
  const Transform& t = CameraObject().transform();
  EXPECT_LT(glm::distance(t.Position(), editor->View().Position()), 1e-4f);
  // q and -q are the same rotation, so the size of the dot product is compared, not its sign.
  EXPECT_GT(std::abs(glm::dot(t.Rotation(), editor->View().Rotation())), 1.0f - 1e-6f);
  EXPECT_FALSE(editor->Modified()) << "looking around is no edit";

  SaveOutcome outcome = editor->Save();
  ASSERT_TRUE(outcome.ok) << outcome.message;
  EXPECT_EQ(editor->Status(), outcome.message);
  // The camera is the third root object in the file; the name check below catches a change of that
  // order.
  Json camera = SavedScene()["objects"][2];
  ASSERT_EQ(camera["name"], "Camera");
  EXPECT_EQ(camera["position"], Json::array({0, 6, -8}));
  EXPECT_EQ(camera["rotation"], Json::array({25, 0, 0}));
  EXPECT_LT(glm::distance(t.Position(), editor->View().Position()), 1e-4f) << "the view is back after the save";
}

TEST_F(EditorTest, DragsInTheOpenViewOrbitAndTheWheelZooms) {
  Draw();
  float yaw = editor->View().Yaw(), pitch = editor->View().Pitch(), distance = editor->View().Distance();
  Drag(kOpenView, ImVec2(50.0f, 20.0f));
  // The drag turns the view 0.3 degrees per pixel: 50 pixels across give 15 degrees of yaw, 20
  // down give 6 of pitch.
  EXPECT_NEAR(editor->View().Yaw(), yaw + 15.0f, 1e-3f);
  EXPECT_NEAR(editor->View().Pitch(), pitch + 6.0f, 1e-3f);

  imgui.mouse = kOpenView;
  imgui.wheel = 2.0f;
  Draw();
  EXPECT_LT(editor->View().Distance(), distance);
}

TEST_F(EditorTest, ADragThatStartsOverAPanelLeavesTheViewAlone) {
  Draw();
  float yaw = editor->View().Yaw(), distance = editor->View().Distance();
  imgui.mouse = ImVec2(100.0f, 400.0f);  // in the Scene panel
  imgui.wheel = 2.0f;
  Draw();
  EXPECT_FLOAT_EQ(editor->View().Distance(), distance) << "the wheel over a panel scrolls the panel";
  Drag(ImVec2(100.0f, 400.0f), ImVec2(150.0f, 0.0f));  // ends in the view
  EXPECT_FLOAT_EQ(editor->View().Yaw(), yaw);
}

TEST_F(EditorTest, DrawingThePanelsChangesNothingInTheScene) {
  // Pitch 100 reads back from the quaternion as other angles; drawing must not write them.
  Find("First")->transform().SetLocalRotation(EulerToQuat(Vec3(100.0f, 0.0f, 0.0f)));
  // Taken from the live scene before any drawing, so the file saved at the end must match it
  // exactly, odd rotation included.
  Json before = SaveScene(engine.scene(), *content);
  for (const char* path : {"Road", "First", "First/End", "Camera"}) {
    editor->Select(Find(path));
    for (int i = 0; i < 3; ++i) Draw();
  }
  EXPECT_FALSE(editor->Modified());
  ASSERT_TRUE(editor->Save().ok);
  EXPECT_EQ(SavedScene(), before);
}

TEST_F(EditorTest, ASelectedPreviewChunkGoesWithARebuild) {
  ChunkPreview& preview = *Find("Road")->GetComponent<ChunkPreview>();
  preview.build = true;
  engine.Frame(0.1f);
  editor->Select(Find("Chunk Preview")->Child(0));
  Draw();
  preview.rebuild = true;
  engine.Frame(0.1f);
  // Checked before the next Draw(): the rebuild destroyed the selected chunk, and the selection
  // must read as null by itself, not dangle until a panel notices.
  EXPECT_EQ(editor->Selected(), nullptr);
  Draw();
  // Still two chunks: the rebuild replaces the row and does not append to it.
  EXPECT_EQ(Find("Chunk Preview")->ChildCount(), 2u);
}

}  // namespace
}  // namespace lf::test
