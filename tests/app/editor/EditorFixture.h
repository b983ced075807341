#pragma once
// A small content folder on disk (a road with a chunk preview, one chunk template, a camera),
// loaded as the game loads it and run as an edit-mode scene; and Dear ImGui frames without a
// window, with a mouse the test moves.
#include <gtest/gtest.h>
#include <imgui.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "engine/content/ContentLoader.h"
#include "engine/content/SceneRecipe.h"
#include "engine/render/RenderTypes.h"
#include "engine/scene/Engine.h"
#include "engine/time/Time.h"
#include "game/track/TrackTypes.h"

namespace lf::test {

inline const char* kAssets = R"({
  "mesh": {"Slab": {"shape": "Box", "size": [4, 1, 10]}},
  "material": {"Red": {"color": [0.8, 0.2, 0.2, 1]}, "Grey": {"color": [0.5, 0.5, 0.5, 1]}}
})";
inline const char* kBlock = R"({"name": "Block",
  "components": [{"Chunk": {"begin": "Block/Begin", "end": "Block/End"}}, {"ChunkMover": {}},
                 {"MeshRenderer": {"mesh": "Slab", "materials": ["Red"]}}],
  "children": [{"name": "Begin", "position": [0, 0, -5]}, {"name": "End", "position": [0, 0, 5]}]})";
inline const char* kScene = R"({"objects": [
  {"name": "Road", "components": [{"ChunkManager": {"speed": 10}},
    {"ChunkPreview": {"chunkManager": "Road", "firstPrefab": ["First"], "chunksToSpawn": ["Block", "Block"]}}]},
  {"instance": "Block", "name": "First"},
  {"name": "Camera", "position": [0, 6, -8], "rotation": [25, 0, 0], "components": [{"Camera": {}}]}
]})";

inline void RegisterEditorTestTypes() {
  RegisterRenderTypes();
  RegisterTrackTypes();
}

inline std::string ReadText(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

inline void WriteText(const std::filesystem::path& path, const std::string& text) {
  std::filesystem::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << text;
}

class EditorSceneFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterEditorTestTypes();
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    folder = std::filesystem::path(::testing::TempDir()) / (std::string("lanefire_editor_") + info->test_suite_name() + "_" + info->name());
    std::filesystem::remove_all(folder);
    WriteText(folder / "assets.json", kAssets);
    WriteText(folder / "templates/Block.json", kBlock);
    WriteText(folder / "scene.json", SceneText());
    Load();
  }
  void TearDown() override {
    engine.scene().Unload();
    std::filesystem::remove_all(folder);
  }

  virtual std::string SceneText() const { return kScene; }

  void Load() {
    engine.scene().Unload();
    ContentLoad load = LoadContent(folder.string());
    for (const Problem& p : load.problems) ADD_FAILURE() << p.Text();
    ASSERT_TRUE(load.Ok());
    content = std::move(load.content);
    engine.scene().SetEditMode(true);
    engine.scene().Load(MakeSceneRecipe(*content));
  }

  GameObject* Find(const char* path) { return engine.scene().Find(path); }

  std::filesystem::path folder;
  std::unique_ptr<ContentSet> content;
  Engine engine;
};

// Dear ImGui without a backend: a font atlas built in memory, a fixed display, and a mouse
// set by the test before each frame.
class ImGuiFrames {
 public:
  ImGuiFrames() : context_(ImGui::CreateContext()) {
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;
    io.DisplaySize = ImVec2(1280.0f, 800.0f);
    unsigned char* pixels = nullptr;
    int w = 0, h = 0;
    io.Fonts->GetTexDataAsRGBA32(&pixels, &w, &h);
  }
  ~ImGuiFrames() { ImGui::DestroyContext(context_); }
  ImGuiFrames(const ImGuiFrames&) = delete;
  ImGuiFrames& operator=(const ImGuiFrames&) = delete;

  template <class Draw>
  void Frame(Draw&& draw) {
    ImGuiIO& io = ImGui::GetIO();
    io.DeltaTime = 1.0f / 60.0f;
    io.MousePos = mouse;
    io.MouseDown[0] = left;
    io.MouseDown[1] = right;
    io.MouseWheel = wheel;
    ImGui::NewFrame();
    draw();
    ImGui::Render();
    wheel = 0.0f;
  }

  // A click at `at`: move there, press, release (one frame each).
  template <class Draw>
  void Click(ImVec2 at, Draw&& draw) {
    mouse = at;
    Frame(draw);
    left = true;
    Frame(draw);
    left = false;
    Frame(draw);
  }

  ImVec2 mouse{-1000.0f, -1000.0f};
  bool left = false;
  bool right = false;
  float wheel = 0.0f;

 private:
  ImGuiContext* context_;
};

}  // namespace lf::test
