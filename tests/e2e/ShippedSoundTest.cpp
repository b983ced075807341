// The shipped sounds, run in the shipped scene: a shot of the gun reaches the audio device
// (SDL's disk driver writes what it mixes to a file), and the upgrade buttons answer a purchase
// and a refusal with their own sounds.
#include <SDL.h>
#include <SDL_mixer.h>
#include <gmock/gmock.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "ShippedScene.h"
#include "engine/audio/Audio.h"
#include "engine/input/Screen.h"
#include "engine/ui/Button.h"
#include "game/core/SaveKeys.h"
#include "game/track/ChunkManager.h"
#include "game/track/ChunkMover.h"

namespace lf::test {
namespace {

class ShippedSoundTest : public ShippedScene {
 protected:
  void SetUp() override {
    ShippedScene::SetUp();
    if (HasFatalFailure()) return;
    Screen::SetSize(540, 960);
    Time::SetTimeScale(1.0f);
  }
  void TearDown() override {
    ShippedScene::TearDown();
    Audio::Close();
    Audio::SetVolume(Audio::Group::Music, 1.0f);
    Screen::Reset();
  }

  bool OpenAudio(const char* driver) {
    setenv("SDL_AUDIODRIVER", driver, 1);
    setenv("SDL_DISKAUDIOFILE", recording.c_str(), 1);
    return Audio::Open();
  }

  const SoundRecipe& Recipe(const char* name) {
    const SoundRecipe* recipe = Content().Find<SoundRecipe>(name);
    if (!recipe) ADD_FAILURE() << "no sound " << name;
    assert(recipe && "the shipped content has the sounds the tests name");
    return *recipe;
  }

  GameObject* LayPracticeRange(float ahead) {
    const GameObject* templ = Content().FindTemplate("Chunk Practice Targets");
    assert(templ && "the shipped content has a practice chunk");
    GameObject* range = engine().scene().Instantiate(*templ, Vec3(0.0f, 0.0f, ahead), kIdentity);
    range->GetComponent<ChunkMover>()->Initialize(&Get<ChunkManager>("Track"));
    return range;
  }

  static std::vector<int16_t> Recorded(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<int16_t> samples(bytes.size() / 2);
    std::copy_n(bytes.data(), samples.size() * 2, reinterpret_cast<char*>(samples.data()));
    return samples;
  }
  static int Peak(const std::vector<int16_t>& s, size_t from, size_t to) {
    int peak = 0;
    for (size_t i = from; i < std::min(to, s.size()); ++i) peak = std::max(peak, std::abs(static_cast<int>(s[i])));
    return peak;
  }

  std::string recording = (dataFolder.path() / "mix.raw").string();
};

TEST_F(ShippedSoundTest, AShotOfTheGunIsHeardOnTheDevice) {
  ASSERT_TRUE(OpenAudio("disk"));
  Audio::SetVolume(Audio::Group::Music, 0.0f);  // only the effects reach the recording
  Load();
  LayPracticeRange(24.0f);
  const SoundRecipe& shot = Recipe("Pistol Shot");
  int frames = 0;
  while (Audio::PlayingCopies(shot) == 0 && frames < 60 * 7) {
    Step();
    ++frames;
  }
  ASSERT_GT(Audio::PlayingCopies(shot), 0) << "the gun never fired";
  EXPECT_NE(engine().scene().Find("Player Bullet"), nullptr) << "the sound goes with a bullet";
  // The driver mixes in real time: give the shot time to reach the file.
  SDL_Delay(static_cast<Uint32>(shot.Seconds() * 1000.0f) + 300);
  Audio::Close();
  std::vector<int16_t> samples = Recorded(recording);
  ASSERT_FALSE(samples.empty());
  EXPECT_GT(Peak(samples, 0, samples.size()), 32767 / 10);
  EXPECT_THAT(Problems(), ::testing::IsEmpty());
}

TEST_F(ShippedSoundTest, UpgradeButtonsAnswerAPurchaseAndARefusal) {
  ASSERT_TRUE(OpenAudio("dummy"));
  struct Case {
    const char* name;
    int money;
    const char* plays;
    const char* quiet;
  };
  const Case cases[] = {{"enough money", 1000000, "Purchase", "Denied"}, {"no money", 0, "Denied", "Purchase"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine().scene().Unload();
    Store::UseMemory();
    Store::SetInt(SaveKeys::MoneyTotal, c.money);
    Load();
    Step(2);
    Mix_HaltChannel(-1);
    ASSERT_TRUE(Get<Button>("HUD/Upgrades/Damage Button").Click());
    EXPECT_GT(Audio::PlayingCopies(Recipe(c.plays)), 0);
    EXPECT_EQ(Audio::PlayingCopies(Recipe(c.quiet)), 0);
    EXPECT_GT(Audio::PlayingCopies(Recipe("Click")), 0) << "every button clicks";
  }
}

}  // namespace
}  // namespace lf::test
