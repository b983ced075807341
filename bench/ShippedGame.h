#pragma once
// ShippedGame: the shipped content run headless the way the game runs it (the same systems,
// the scene built from content/, a store in memory), for the benchmarks that measure the whole
// game. The content folder is $LANEFIRE_SOURCE_DIR/content, else the source tree's. Given an
// open window, it also draws frames as the game does (the world, then the UI canvas).
#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "app/UiWiring.h"
#include "engine/content/ContentLoader.h"
#include "engine/content/SceneRecipe.h"
#include "engine/input/Input.h"
#include "engine/input/Screen.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/render/Window.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/services/AnalyticsClient.h"
#include "engine/services/PublisherClient.h"
#include "engine/store/Store.h"
#include "engine/time/Time.h"
#include "engine/ui/PointerState.h"
#include "engine/ui/UiSystem.h"
#include "game/GameTypes.h"
#include "game/core/SaveKeys.h"
#include "game/pickups/KillZone.h"
#include "support/ProcessState.h"

namespace lf::bench {

inline constexpr float kDt = 1.0f / 60.0f;

inline const ContentLoad& ShippedContent() {
  static const ContentLoad* load = [] {
    RegisterGameTypes();
    const char* dir = std::getenv("LANEFIRE_SOURCE_DIR");
    auto* l = new ContentLoad(LoadContent(std::string(dir ? dir : LANEFIRE_SOURCE_DIR_DEFAULT) + "/content"));
    for (const Problem& p : l->problems) std::fprintf(stderr, "%s\n", p.Text().c_str());
    return l;
  }();
  return *load;
}

// A fresh folder for the services' logs, removed afterwards.
class DataFolder {
 public:
  DataFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "lanefire-bench-XXXXXX").string();
    path_ = mkdtemp(pattern.data()) ? pattern : std::filesystem::temp_directory_path().string();
  }
  ~DataFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  DataFolder(const DataFolder&) = delete;
  DataFolder& operator=(const DataFolder&) = delete;
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

class ShippedGame {
 public:
  struct Start {
    int section = 0;      // the stored section the run starts in
    bool sturdy = true;   // a stored health so large that the fights go on
    bool skipStartScreen = true;  // else a first launch: the start panel waits for Play
  };

  explicit ShippedGame(Start start, Window* window = nullptr) {
    const ContentSet& content = *ShippedContent().content;
    test::ResetProcessState(7);
    Screen::SetSize(540, 960);
    AnalyticsClient::Open(data_.path());
    PublisherClient::Open(data_.path());
    Store::SetInt(SaveKeys::SectionNumber, start.section);
    if (start.sturdy) Store::SetInt(SaveKeys::CurrentHealth, 1 << 20);
    if (start.skipStartScreen) {
      Store::SetInt(SaveKeys::FirstLaunch, 0);  // the start panel has been seen: play runs at once
      Time::SetTimeScale(1.0f);
    }
    physics_.SetLayers(PhysicsLayers::FromTable(content.layerNames, content.layerMatrix));
    ui_.SetScreenSize(Vec2(540.0f, 960.0f));
    // As the game wires them: the UI hears the pointer, and world labels find the screen.
    ui_.SetPointerSource(PrimaryPointerSource());
    ui_.SetWorldToScreen(MainCameraProjection(engine_.scene()));
    engine_.AddSystem(&input_);
    engine_.AddSystem(&ui_);
    engine_.AddSystem(&physics_);
    if (window) AddRenderer(*window);
    engine_.scene().Load(MakeSceneRecipe(content));
  }
  ~ShippedGame() {
    engine_.scene().Unload();
    PublisherClient::Close();
    AnalyticsClient::Close();
    Screen::Reset();
  }
  ShippedGame(const ShippedGame&) = delete;
  ShippedGame& operator=(const ShippedGame&) = delete;

  void Frame(bool render = false) { engine_.Frame(kDt, render && renderer_); }

  // The player stands still, so it would run into the road's kill zones: they are switched
  // off as they come (call between frames).
  void DisarmKillZones() {
    for (Component* c : engine_.scene().Components())
      if (c && ComponentCast<KillZone>(c))
        if (auto* zone = c->gameObject().GetComponent<Collider>(); zone && zone->Enabled()) zone->SetEnabled(false);
  }

  Scene& scene() { return engine_.scene(); }
  Input& input() { return input_; }
  UiSystem& ui() { return ui_; }
  const PhysicsWorld& Physics() const { return physics_; }
  // Null without a window, or when the renderer could not start.
  Renderer* Drawing() const { return renderer_.get(); }

 private:
  void AddRenderer(Window& window) {
    const char* dir = std::getenv("LANEFIRE_SOURCE_DIR");
    auto renderer = std::make_unique<Renderer>(window, RendererOptions{4, std::string(dir ? dir : LANEFIRE_SOURCE_DIR_DEFAULT) + "/content"});
    if (!renderer->Init()) return;
    ui_.SetGlLoader(SDL_GL_GetProcAddress);
    ui_.LoadFonts();
    renderer->AddOverlay([this](Scene& s) { ui_.Draw(s); });
    renderer_ = std::move(renderer);
    engine_.AddSystem(renderer_.get());
  }

  DataFolder data_;
  Input input_{Input::Mode::Headless};
  UiSystem ui_;
  PhysicsWorld physics_;
  std::unique_ptr<Renderer> renderer_;
  Engine engine_;  // last: its scene goes first
};

}  // namespace lf::bench
