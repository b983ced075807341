#pragma once
// ShippedGame: the shipped content run through the game's own session (the same systems wired
// the same way, the scene built from content/, a store in memory), for the benchmarks that
// measure the whole game. The content folder is $LANEFIRE_SOURCE_DIR/content, else the source
// tree's. Drawn, it opens a window and draws frames as the game does (the world, then the UI).
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "app/session/GameSession.h"
#include "engine/content/ContentLoader.h"
#include "engine/render/Renderer.h"
#include "engine/store/Store.h"
#include "engine/time/Time.h"
#include "game/GameTypes.h"
#include "game/core/SaveKeys.h"
#include "support/KillZones.h"

namespace lf::bench {

inline constexpr float kDt = 1.0f / 60.0f;

inline std::string ShippedContentFolder() {
  const char* dir = std::getenv("LANEFIRE_SOURCE_DIR");
  return std::string(dir ? dir : LANEFIRE_SOURCE_DIR_DEFAULT) + "/content";
}

inline const ContentLoad& ShippedContent() {
  static const ContentLoad* load = [] {
    RegisterGameTypes();
    auto* l = new ContentLoad(LoadContent(ShippedContentFolder()));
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

  explicit ShippedGame(Start start, bool drawn = false) : session_(Options()) {
    Store::SetInt(SaveKeys::SectionNumber, start.section);
    if (start.sturdy) Store::SetInt(SaveKeys::CurrentHealth, 1 << 20);
    if (start.skipStartScreen) {
      Store::SetInt(SaveKeys::FirstLaunch, 0);  // the start panel has been seen: play runs at once
      Time::SetTimeScale(1.0f);
    }
    std::string error;
    if (drawn && !session_.OpenWindow(WindowOptions{}, error)) std::fprintf(stderr, "bench: %s\n", error.c_str());
    session_.Load(*ShippedContent().content);
  }
  ShippedGame(const ShippedGame&) = delete;
  ShippedGame& operator=(const ShippedGame&) = delete;

  void Frame(bool render = false) { session_.Frame(kDt, render); }

  // The player stands still, so it would run into the road's kill zones: they are switched
  // off as they come (call between frames).
  void DisarmKillZones() { test::DisarmKillZones(session_.scene()); }

  GameSession& session() { return session_; }
  Scene& scene() { return session_.scene(); }
  Input& input() { return session_.input(); }
  UiSystem& ui() { return session_.ui(); }
  const PhysicsWorld& Physics() { return session_.physics(); }
  // Null when not drawn, or when the window or the renderer could not start.
  Renderer* Drawing() { return session_.renderer(); }

 private:
  SessionOptions Options() const {
    SessionOptions options;
    options.dataDir = data_.path();
    options.storeInMemory = true;
    options.seed = 7;
    options.contentFolder = ShippedContentFolder();
    return options;
  }

  DataFolder data_;
  GameSession session_;
};

}  // namespace lf::bench
