/*
 * Checks playback of sounds and music through the static Audio interface, and how recipes become
 * 16-bit clips. The fixture opens SDL's dummy driver before each test and closes it afterwards;
 * the silent test makes opening fail on purpose, and the clip tests need no device. Volumes, pause
 * and duck belong to the whole program, so setup and teardown put them back between tests. Counts
 * of playing copies are read while the long beeps still sound.
 */
#include "engine/audio/Audio.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/MasterBus.h"
#include "engine/audio/MusicLoop.h"
#include "support/LogCapture.h"

namespace lf::test {
namespace {

// A sound long enough to be still playing when the test looks (SDL's dummy driver mixes in
// real time).
SoundRecipe LongBeep(int maxCopies) {
  SoundRecipe r;
  r.wave = Wave::Square;
  r.sustain = 2.0f;
  r.decay = 0.1f;
  r.maxCopies = maxCopies;
  return r;
}

// The track refers to the caller's recipe by address, so the recipe must outlive it. The tests
// declare the beep before the track for this reason. The pattern has four steps, two notes and two
// rests.
MusicTrack Tune(SoundRecipe& instrument) {
  MusicTrack t;
  t.voices.push_back(MusicVoice{AssetRef<SoundRecipe>(&instrument, "Beep"), "C4 . E4 .", 1.0f});
  return t;
}

class AudioTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // SDL's dummy driver mixes in real time and needs no sound card.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    // The driver name must be in the environment before this call, which is where SDL reads it.
    ASSERT_TRUE(Audio::Open());
    Audio::SetVolume(Audio::Group::Effects, 1.0f);
    Audio::SetVolume(Audio::Group::Music, 1.0f);
  }
  void TearDown() override {
    // Pause and duck are undone while the device is still open, so a test that stops half way does
    // not leave the next one paused or quiet.
    Audio::Resume();
    Audio::DuckMusic(1.0f);
    Audio::Close();
  }
};

TEST_F(AudioTest, CapsCopiesOfOneSoundAndLetsOthersPlay) {
  SoundRecipe capped = LongBeep(3);
  SoundRecipe other = LongBeep(3);
  for (int i = 0; i < 6; ++i) Audio::Play(capped);
  Audio::Play(other);
  // Three of the six requests are dropped. The other recipe has equal settings but its own count,
  // so the cap goes by recipe object and not by content.
  EXPECT_EQ(Audio::PlayingCopies(capped), 3);
  EXPECT_EQ(Audio::PlayingCopies(other), 1);
}

TEST_F(AudioTest, PlaysNothingWhilePausedAndGoesOnAfter) {
  SoundRecipe beep = LongBeep(4);
  Audio::Play(beep);
  Audio::Pause();
  EXPECT_TRUE(Audio::Paused());
  // A sound asked for during a pause is dropped, not queued. Were it queued, the last count would
  // be 3 instead of 2.
  Audio::Play(beep);
  EXPECT_EQ(Audio::PlayingCopies(beep), 1);  // the first is held, not stopped
  Audio::Resume();
  Audio::Play(beep);
  EXPECT_EQ(Audio::PlayingCopies(beep), 2);
}

TEST_F(AudioTest, ARecipeGoneStopsItsCopies) {
  auto beep = std::make_unique<SoundRecipe>(LongBeep(4));
  SoundRecipe survivor = LongBeep(4);
  Audio::Play(*beep);
  Audio::Play(survivor);
  // Destroying the recipe must end its playing copy, as the mixer would otherwise go on reading
  // samples that are gone.
  beep.reset();
  EXPECT_EQ(Audio::PlayingCopies(survivor), 1);
  // A new recipe (perhaps at the old one's address) starts with none playing.
  SoundRecipe fresh = LongBeep(4);
  Audio::Prepare(fresh);
  EXPECT_EQ(Audio::PlayingCopies(fresh), 0);
}

TEST_F(AudioTest, MusicSwitchesOnlyWhenAnotherTrackIsAsked) {
  SoundRecipe beep = LongBeep(1);
  MusicTrack a = Tune(beep);
  MusicTrack b = Tune(beep);
  Audio::PlayMusic(&a);
  ASSERT_TRUE(a.Loop());
  EXPECT_TRUE(a.Loop()->Music());
  // The loop lasts as long as the pattern's four steps, with the rests counted too.
  EXPECT_NEAR(a.Loop()->Seconds(), 4 * a.StepSeconds(), 1e-3f);
  EXPECT_EQ(Audio::CurrentMusic(), &a);
  Audio::PlayMusic(&b);
  EXPECT_EQ(Audio::CurrentMusic(), &b);
  Audio::PlayMusic(nullptr);
  EXPECT_EQ(Audio::CurrentMusic(), nullptr);
}

TEST_F(AudioTest, ATrackGoneIsNoLongerTheMusic) {
  SoundRecipe beep = LongBeep(1);
  auto track = std::make_unique<MusicTrack>(Tune(beep));
  Audio::PlayMusic(track.get());
  // The track has to take itself out of the player when it dies, or CurrentMusic would return a
  // dangling pointer.
  track.reset();
  EXPECT_EQ(Audio::CurrentMusic(), nullptr);
}

TEST_F(AudioTest, VolumesAreClampedPerGroup) {
  Audio::SetVolume(Audio::Group::Music, 0.25f);
  Audio::SetVolume(Audio::Group::Effects, 3.0f);
  EXPECT_EQ(Audio::Volume(Audio::Group::Music), 0.25f);
  EXPECT_EQ(Audio::Volume(Audio::Group::Effects), 1.0f);
  Audio::SetVolume(Audio::Group::Effects, -1.0f);
  EXPECT_EQ(Audio::Volume(Audio::Group::Effects), 0.0f);
}

// The mixer runs at the master's headroom, and a duck lowers only the music.
TEST_F(AudioTest, MixerVolumesLeaveHeadroomAndADuckLowersTheMusic) {
  // The mixer takes whole volume steps, so the expected value is rounded in the same way. Passing
  // -1 to the Mix volume calls reads the volume without changing it.
  auto steps = [](float v) { return static_cast<int>(std::lround(v * MasterBus::kHeadroom * MIX_MAX_VOLUME)); };
  Audio::SetVolume(Audio::Group::Music, 0.8f);
  EXPECT_EQ(Mix_VolumeMusic(-1), steps(0.8f));
  Audio::DuckMusic(0.25f);
  EXPECT_EQ(Mix_VolumeMusic(-1), steps(0.8f * 0.25f));
  Audio::SetVolume(Audio::Group::Music, 0.4f);
  EXPECT_EQ(Mix_VolumeMusic(-1), steps(0.4f * 0.25f)) << "a volume set while ducked stays ducked";
  Audio::DuckMusic(3.0f);
  EXPECT_EQ(Audio::MusicDuck(), 1.0f);
  EXPECT_EQ(Mix_VolumeMusic(-1), steps(0.4f));

  SoundRecipe beep = LongBeep(1);
  Audio::Play(beep);
  int channel = -1;
  // Play does not tell which channel it took, so look for the one that is busy. Only one sound is
  // playing here.
  for (int ch = 0; ch < Audio::kChannels; ++ch)
    if (Mix_Playing(ch)) channel = ch;
  ASSERT_GE(channel, 0);
  EXPECT_EQ(Mix_Volume(channel, -1), steps(1.0f));
}

// Without a device every call works and nothing plays.
TEST(AudioSilent, WithoutADeviceEveryCallIsHarmless) {
  // Overwrites the driver the fixture set. The fixture writes its own again before each of its
  // tests, so the order of the tests does not matter.
  setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  LogCapture log;
  EXPECT_FALSE(Audio::Open());
  EXPECT_FALSE(Audio::IsOpen());
  ASSERT_EQ(log.Messages(Log::Level::Info).size(), 1u);
  EXPECT_NE(log.Messages(Log::Level::Info)[0].find("silent"), std::string::npos);

  SoundRecipe beep = LongBeep(4);
  MusicTrack tune = Tune(beep);
  Audio::Prepare(beep);
  Audio::Play(beep);
  EXPECT_EQ(Audio::PlayingCopies(beep), 0);
  EXPECT_FALSE(beep.Clip()) << "nothing is rendered for no device";
  Audio::PlayMusic(&tune);
  EXPECT_EQ(Audio::CurrentMusic(), &tune) << "the wish is kept, so it could play once a device is there";
  Audio::Pause();
  Audio::Resume();
  Audio::PlayMusic(nullptr);
  Audio::Close();
}

TEST(AudioClip, VariesRepeatsEvenlyAroundThePitchOnlyWithJitter) {
  SoundRecipe steady = LongBeep(1);
  steady.sustain = 0.05f;
  EXPECT_EQ(AudioClip(steady).VariantCount(), 1u);

  SoundRecipe varied = steady;
  varied.pitchJitter = 2.0f;
  AudioClip clip(varied);
  ASSERT_EQ(clip.VariantCount(), AudioClip::kVariants);
  // Shifts are spread evenly from -2 to +2 semitones. An unshifted one in the middle requires
  // kVariants to be odd.
  EXPECT_EQ(clip.VariantShift(0), -2.0f);
  EXPECT_EQ(clip.VariantShift(AudioClip::kVariants / 2), 0.0f);
  EXPECT_EQ(clip.VariantShift(AudioClip::kVariants - 1), 2.0f);
  EXPECT_NE(clip.Samples(0), clip.Samples(1));
  // Stereo, both sides the same, 16 bits at the device's rate.
  const std::vector<int16_t>& s = clip.Samples(2);
  EXPECT_EQ(s.size(), 2u * static_cast<size_t>(std::lround(varied.Seconds() * Audio::kSampleRate)));
  for (size_t i = 0; i < s.size(); i += 2) ASSERT_EQ(s[i], s[i + 1]);
}

TEST(AudioClip, ClipsOutOfRangeSamplesInsteadOfWrapping) {
  // 2.0 and -2.0 are held at 32767 and -32767, and 0.5 * 32767 = 16383.5 rounds up to 16384. Each
  // input sample appears twice, for left and right.
  EXPECT_EQ(AudioClip::ToStereo16({2.0f, -2.0f, 0.5f}),
            (std::vector<int16_t>{32767, 32767, -32767, -32767, 16384, 16384}));
}

}  // namespace
}  // namespace lf::test
