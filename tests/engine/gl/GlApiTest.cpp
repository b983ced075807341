#include "engine/gl/GlApi.h"

#include <gtest/gtest.h>

#include <string>

namespace lf {
namespace {

// Stands in for every entry point; nothing here calls them.
void Anything() {}

std::string lacking;  // the one name the driver below does not have
void* Driver(const char* name) { return name == lacking ? nullptr : reinterpret_cast<void*>(&Anything); }

class GlApiTest : public ::testing::Test {
 protected:
  void TearDown() override {
    gl::Unload();
    lacking.clear();
  }
};

TEST_F(GlApiTest, ACompleteDriverLoadsEveryEntryPointUntilUnload) {
  ASSERT_TRUE(gl::Load(&Driver, nullptr));
  EXPECT_TRUE(gl::Loaded());
#define LF_GL_EXPECT_SET(type, name) EXPECT_NE(gl::name, nullptr) << #name;
  LF_GL_FUNCTIONS(LF_GL_EXPECT_SET)
#undef LF_GL_EXPECT_SET
  gl::Unload();
  EXPECT_FALSE(gl::Loaded());
  EXPECT_EQ(gl::GenTextures, nullptr);
}

TEST_F(GlApiTest, AMissingEntryPointIsNamedAndLeavesNoneLoaded) {
  for (const char* name : {"glGetString", "glTexSubImage2D", "glReadPixels"}) {
    SCOPED_TRACE(name);
    lacking.clear();
    ASSERT_TRUE(gl::Load(&Driver, nullptr));
    lacking = name;
    const char* missing = nullptr;
    EXPECT_FALSE(gl::Load(&Driver, &missing));
    EXPECT_STREQ(missing, name);
    EXPECT_FALSE(gl::Loaded());
    // Loaded before the missing one, and left from the earlier load: both gone.
    EXPECT_EQ(gl::GetString, nullptr);
    EXPECT_EQ(gl::GenTextures, nullptr);
    EXPECT_EQ(gl::ReadPixels, nullptr);
  }
}

}  // namespace
}  // namespace lf
