// The shipped scene drawn in a real window (SDL's offscreen driver: EGL on Mesa's software
// rasteriser), from the start of a run to the boss arena, in each ambience: it stays within
// the draw-call budget of a phone and the renderer reports no error. Skipped where no GL
// context can be made.
#include <gmock/gmock.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "ShippedScene.h"
#include "engine/render/Renderer.h"
#include "engine/render/Window.h"
#include "game/core/SaveKeys.h"
#include "game/track/InfiniteChunkPlacer.h"

namespace lf::test {
namespace {

// The busiest scene of the game may cost this many draw calls a frame, world and UI together.
constexpr int kDrawCallBudget = 60;

class ShippedLook : public ShippedScene {
 protected:
  void SetUp() override {
    ShippedScene::SetUp();
    if (HasFatalFailure()) return;
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    std::string error;
    if (!session->OpenWindow(WindowOptions{}, error)) {
      if (!session->window().IsOpen()) GTEST_SKIP() << "no OpenGL context on this machine";
      FAIL() << error;
    }
    renderer = session->renderer();
  }

  Renderer* renderer = nullptr;  // the session's
};

TEST_F(ShippedLook, StaysWithinTheDrawCallBudgetInEveryAmbienceUpToTheBossArena) {
  const char* names[] = {"meadow", "desert", "snow"};
  for (int ambience = 0; ambience < 3 && !HasFatalFailure(); ++ambience) {
    SCOPED_TRACE(names[ambience]);
    engine().scene().Unload();
    Store::UseMemory();
    Store::SetInt(SaveKeys::Ambience, ambience);
    Store::SetInt(SaveKeys::SectionNumber, 1);  // the first level ends in the boss arena
    Load();

    RenderStats worst;
    auto& placer = Get<InfiniteChunkPlacer>("Track");
    // Every sixth frame drawn, until the arena has reached the player.
    bool arenaReached = false;
    for (int frame = 0; frame < 60 * 40 && !arenaReached; ++frame) {
      engine().Frame(kDt, frame % 6 == 0);
      if (frame % 6 != 0) continue;
      const RenderStats& s = renderer->Stats();
      if (s.drawCalls > worst.drawCalls) worst = s;
      for (const Ref<Chunk>& c : placer.SpawnedChunks())
        arenaReached |= c->gameObject().Name() == "Chunk Level End" && c->transform().Position().z < 0.0f;
    }
    EXPECT_TRUE(arenaReached);
    EXPECT_LE(worst.drawCalls, kDrawCallBudget);
    std::printf("%s: at most %d draw calls (%d world, %d UI), %d triangles, %d instances\n", names[ambience],
                worst.drawCalls, worst.worldDrawCalls, worst.uiDrawCalls, worst.triangles, worst.instances);
  }
  EXPECT_THAT(Problems(), ::testing::IsEmpty());
}

}  // namespace
}  // namespace lf::test
