// The shipped sounds, run in the shipped scene: a shot of the gun reaches the audio device
// (SDL's disk driver writes what it mixes to a file), the upgrade buttons answer a purchase
// and a refusal with their own sounds, and a busy mix leaves the master clean: rendered
// offline the way the device mixes it, and played loud on the device itself.
#include <SDL.h>
#include <SDL_mixer.h>
#include <gmock/gmock.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "ShippedScene.h"
#include "engine/audio/Audio.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/MasterBus.h"
#include "engine/audio/MusicSequencer.h"
#include "engine/input/Screen.h"
#include "engine/ui/Button.h"
#include "game/core/PlayerSettings.h"
#include "game/core/SaveKeys.h"
#include "game/track/ChunkManager.h"
#include "game/track/ChunkMover.h"

namespace lf::test {
namespace {

// What the device's mixer does with 16-bit stereo: every source scaled by its channel volume in
// the mixer's 0..128 steps and added with saturation at full scale.
class OfflineMix {
 public:
  OfflineMix(float seconds, bool mastered) : mastered_(mastered), out_(2 * static_cast<size_t>(seconds * Audio::kSampleRate)) {}

  void Add(const std::vector<int16_t>& stereo, float at, float volume) {
    const int steps = static_cast<int>(std::lround(volume * (mastered_ ? MasterBus::kHeadroom : 1.0f) * MIX_MAX_VOLUME));
    const size_t start = 2 * static_cast<size_t>(at * Audio::kSampleRate);
    for (size_t i = 0; i < stereo.size() && start + i < out_.size(); ++i) {
      int sum = out_[start + i] + stereo[i] * steps / MIX_MAX_VOLUME;
      out_[start + i] = static_cast<int16_t>(std::clamp(sum, -32768, 32767));
    }
  }
  void AddLooped(const std::vector<int16_t>& stereo, float volume) {
    for (float at = 0.0f; at * Audio::kSampleRate * 2 < out_.size(); at += stereo.size() / 2.0f / Audio::kSampleRate)
      Add(stereo, at, volume);
  }

  // The device's last stage, in buffers of its size.
  const std::vector<int16_t>& Played() {
    if (!mastered_) return out_;
    MasterBus bus(Audio::kSampleRate);
    for (size_t at = 0; at < out_.size(); at += 2048) bus.Process(out_.data() + at, std::min<size_t>(2048, out_.size() - at) / 2);
    mastered_ = false;
    return out_;
  }

 private:
  bool mastered_;
  std::vector<int16_t> out_;
};

struct MixFigures {
  int peak = 0;
  int clipped = 0;   // samples at full scale
  double offset = 0.0;  // mean, in parts of full scale
};

MixFigures Measure(const std::vector<int16_t>& s) {
  MixFigures f;
  double sum = 0.0;
  for (int16_t v : s) {
    f.peak = std::max(f.peak, std::abs(static_cast<int>(v)));
    f.clipped += v >= 32767 || v <= -32767;
    sum += v;
  }
  f.offset = sum / static_cast<double>(s.size()) / 32768.0;
  return f;
}

class ShippedSoundTest : public ShippedScene {
 protected:
  // An ASSERT that fails in the base SetUp returns only from that function, so the check below
  // keeps this one from going on with content that did not load.
  void SetUp() override {
    ShippedScene::SetUp();
    if (HasFatalFailure()) return;
    Screen::SetSize(540, 960);
    Time::SetTimeScale(1.0f);
  }
  // The scene is unloaded before the device closes. The music volume and the screen size are set
  // through static calls and outlive the fixture, so both are put back for the next test.
  void TearDown() override {
    ShippedScene::TearDown();
    Audio::Close();
    Audio::SetVolume(Audio::Group::Music, 1.0f);
    Screen::Reset();
  }

  // SDL takes its driver and the disk driver's output file from the environment, so both variables
  // must be set before the device opens.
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

  // Reads the raw file as 16-bit samples in the machine's own byte order. The halved size rounds
  // down, so a trailing odd byte is dropped: 5 bytes give 2 samples.
  static std::vector<int16_t> Recorded(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<int16_t> samples(bytes.size() / 2);
    std::copy_n(bytes.data(), samples.size() * 2, reinterpret_cast<char*>(samples.data()));
    return samples;
  }
  // Samples are widened to int before abs, so -32768 gives 32768 instead of overflowing. An end
  // past the last sample is cut to the size, and an empty range gives 0.
  static int Peak(const std::vector<int16_t>& s, size_t from, size_t to) {
    int peak = 0;
    for (size_t i = from; i < std::min(to, s.size()); ++i) peak = std::max(peak, std::abs(static_cast<int>(s[i])));
    return peak;
  }


  // A boss fight at the default volumes: the boss tune, the machine gun at 12 shots a second,
  // rifle shots, two explosions and the boss's own going off over them.
  std::vector<int16_t> BusyMix(bool mastered) {
    const ContentSet& content = Content();
    auto clip = [&](const char* name, float shift = 0.0f) {
      return AudioClip::ToStereo16(SoundSynth::Render(*content.Find<SoundRecipe>(name), shift));
    };
    const float volume = PlayerSettings::kDefaultVolume;
    OfflineMix mix(3.0f, mastered);
    mix.AddLooped(AudioClip::ToStereo16(MusicSequencer::Render(*content.Find<MusicTrack>("Meadow Boss"))), volume);
    std::vector<int16_t> gun = clip("Machine Gun Shot"), gunHigh = clip("Machine Gun Shot", 1.5f);
    for (int i = 0; i < 36; ++i) mix.Add(i % 2 ? gun : gunHigh, i / 12.0f, volume);
    std::vector<int16_t> rifle = clip("Rifle Shot");
    for (int i = 0; i < 6; ++i) mix.Add(rifle, 0.25f + i * 0.4f, volume);
    mix.Add(clip("Explosion"), 0.5f, volume);
    mix.Add(clip("Explosion", 1.0f), 0.55f, volume);
    mix.Add(clip("Boss Explosion"), 1.0f, volume);
    mix.Add(clip("Enemy Death"), 1.02f, volume);
    return mix.Played();
  }

  // The base class's members are built first, so dataFolder already has its path here.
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

TEST_F(ShippedSoundTest, ABusyMixStaysUnderTheCeilingWithoutOffset) {
  MixFigures raw = Measure(BusyMix(false));
  MixFigures master = Measure(BusyMix(true));
  std::printf("busy mix, mixed straight: peak %d, %d clipped, offset %.4f; through the master: peak %d, %d clipped, offset %.4f\n",
              raw.peak, raw.clipped, raw.offset, master.peak, master.clipped, master.offset);
  ASSERT_GT(raw.clipped, 0) << "the mix is busy enough to clip without the master";
  EXPECT_EQ(master.clipped, 0);
  EXPECT_LE(master.peak, static_cast<int>(std::lround(MasterBus::kCeiling * 32767.0f)));
  EXPECT_GT(master.peak, 32767 / 2) << "still loud";
  EXPECT_LT(std::abs(master.offset), 0.002);
}

// The gun's shots hit rather than hiss: little of their energy is above 5 kHz, and most of it
// comes in their first 30 ms.
TEST_F(ShippedSoundTest, ShotsArePunchyNotHissy) {
  for (const char* name : {"Pistol Shot", "Rifle Shot", "Machine Gun Shot"}) {
    SCOPED_TRACE(name);
    std::vector<float> s = SoundSynth::Render(Recipe(name));
    double all = 0.0, high = 0.0, early = 0.0, low = 0.0;
    const double a = std::exp(-2.0 * 3.14159265 * 5000.0 / Audio::kSampleRate);
    for (size_t i = 0; i < s.size(); ++i) {
      low = a * low + (1.0 - a) * s[i];
      double h = s[i] - low;
      all += s[i] * s[i];
      high += h * h;
      if (i < static_cast<size_t>(0.03 * Audio::kSampleRate)) early += s[i] * s[i];
    }
    std::printf("%s: %.1f%% above 5 kHz, %.1f%% in the first 30 ms\n", name, 100 * high / all, 100 * early / all);
    EXPECT_LT(high / all, 0.12);
    EXPECT_GT(early / all, 0.5);
  }
}

TEST_F(ShippedSoundTest, TheDeviceKeepsALoudMomentUnderTheCeiling) {
  ASSERT_TRUE(OpenAudio("disk"));
  Audio::SetVolume(Audio::Group::Effects, 1.0f);
  Audio::SetVolume(Audio::Group::Music, 1.0f);
  Audio::PlayMusic(Content().Find<MusicTrack>("Meadow Boss"));
  for (const char* name : {"Boss Explosion", "Explosion", "Rifle Shot", "Machine Gun Shot", "Pistol Shot", "Enemy Death"})
    Audio::Play(Recipe(name));
  SDL_Delay(900);
  Audio::Close();
  std::vector<int16_t> samples = Recorded(recording);
  ASSERT_FALSE(samples.empty());
  MixFigures f = Measure(samples);
  EXPECT_EQ(f.clipped, 0);
  EXPECT_LE(f.peak, static_cast<int>(std::lround(MasterBus::kCeiling * 32767.0f)));
  EXPECT_GT(f.peak, 32767 / 2);
}

}  // namespace
}  // namespace lf::test
