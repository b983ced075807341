#include "game/core/VarSaver.h"

#include <gtest/gtest.h>

namespace lf {
namespace {

TEST(VarSaver, StartsAtZeroAndKeepsWhatIsWritten) {
  EXPECT_EQ(0, VarSaver::LevelLength);
  EXPECT_EQ(0, VarSaver::SectionNumber);
  EXPECT_EQ(0, VarSaver::AmbienceNumber);
  EXPECT_FALSE(VarSaver::Bin);

  VarSaver::LevelLength = 12;
  VarSaver::SectionNumber = 2;
  VarSaver::AmbienceNumber = 1;
  VarSaver::Bin = true;
  EXPECT_EQ(12, VarSaver::LevelLength);
  EXPECT_EQ(2, VarSaver::SectionNumber);
  EXPECT_EQ(1, VarSaver::AmbienceNumber);
  EXPECT_TRUE(VarSaver::Bin);

  // Back to the start values for any test that runs later in this process.
  VarSaver::LevelLength = 0;
  VarSaver::SectionNumber = 0;
  VarSaver::AmbienceNumber = 0;
  VarSaver::Bin = false;
}

}  // namespace
}  // namespace lf
