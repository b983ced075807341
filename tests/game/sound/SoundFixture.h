#pragma once
// A scene around the sound components with the audio device open on SDL's dummy driver (real
// mixing in real time, no sound card), and recipes long enough to be still playing when a test
// looks at what plays.
#include <gtest/gtest.h>

#include <cstdlib>
#include <deque>
#include <string>

#include "engine/audio/Audio.h"
#include "engine/math/Random.h"
#include "engine/scene/Engine.h"

namespace lf::test {

class SoundFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    Random::Seed(1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    ASSERT_TRUE(Audio::Open());
  }
  void TearDown() override {
    engine.scene().Unload();
    Audio::Close();
  }

  // A beep of its own (two seconds), referred to by `name`.
  AssetRef<SoundRecipe> Sound(const std::string& name) {
    SoundRecipe& r = recipes.emplace_back();
    r.name = name;
    r.sustain = 2.0f;
    r.maxCopies = 8;
    return AssetRef<SoundRecipe>(&r, name);
  }

  std::deque<SoundRecipe> recipes;  // a deque keeps their addresses
  Engine engine;
};

}  // namespace lf::test
