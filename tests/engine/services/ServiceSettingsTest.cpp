/*
 * The tests put a settings file in a temporary folder, or none, set chosen environment variables,
 * and compare the endpoints and options that Load() makes of the two. SetUp() clears the variables
 * first, so a test sees just the values it sets itself. Where the log matters, a capture is opened
 * before the load, because silence for a missing file and a single warning for a bad one are part
 * of what is checked.
 */
#include "engine/services/ServiceSettings.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <fstream>
#include <optional>
#include <string>

#include "support/LogCapture.h"
#include "support/ScopedEnvironment.h"
#include "support/TempFolder.h"

namespace lf {
namespace {

using test::ScopedEnvironment;

class ServiceSettingsTest : public ::testing::Test {
 protected:
  // The variables are removed, not set to empty: an empty URL variable has a meaning of its own
  // and would turn off an endpoint that the file names.
  void SetUp() override {
    for (const char* name : {"LANEFIRE_ANALYTICS_URL", "LANEFIRE_ANALYTICS_TOKEN", "LANEFIRE_PUBLISHER_URL",
                             "LANEFIRE_PUBLISHER_TOKEN"})
      unsetenv(name);
  }
  // The temporary stream closes at the end of the statement, so the text is on file before a
  // Load() that follows. Opening it truncates, so a second Write() in the same test replaces the
  // first.
  void Write(const std::string& text) { std::ofstream(folder.path() / ServiceSettings::kFileName) << text; }
  ServiceSettings Load() { return ServiceSettings::Load(folder.path()); }
  TempFolder folder;
};

TEST_F(ServiceSettingsTest, NoFileAndNoEnvironmentMeansNoTransportAndDefaultOptions) {
  test::LogCapture log;
  ServiceSettings settings = Load();
  EXPECT_TRUE(settings.endpoints.empty());
  EXPECT_EQ(settings.options.backoffBase, TransportOptions{}.backoffBase);
  EXPECT_EQ(settings.options.maxReports, TransportOptions{}.maxReports);
  EXPECT_TRUE(log.Lines().empty());
}

TEST_F(ServiceSettingsTest, TheFileNamesEndpointsAndTunesTheTransport) {
  // The publisher has no token here, which must load as an empty string and not drop the endpoint.
  // Zero is accepted for retryAfterCapMs and quitGraceMs, while a maxReports of 0 is refused in
  // the last test.
  Write(R"({
    // comments are allowed, as in the content files
    "analytics": {"url": "https://a.example/v1", "token": "tA"},
    "publisher": {"url": "http://p.example/r"},
    "transport": {"backoffBaseMs": 5, "backoffCapMs": 50, "retryAfterCapMs": 0, "requestTimeoutMs": 300,
                  "quitGraceMs": 0, "maxReports": 7}
  })");
  ServiceSettings settings = Load();
  // An ASSERT, because with an endpoint missing the lines below would dereference an empty
  // optional.
  ASSERT_EQ(settings.endpoints.size(), 2u);
  EXPECT_EQ(settings.Endpoint("analytics")->url, "https://a.example/v1");
  EXPECT_EQ(settings.Endpoint("analytics")->token, "tA");
  EXPECT_EQ(settings.Endpoint("publisher")->url, "http://p.example/r");
  EXPECT_EQ(settings.Endpoint("publisher")->token, "");
  EXPECT_EQ(settings.options.backoffBase.count(), 5);
  EXPECT_EQ(settings.options.backoffCap.count(), 50);
  EXPECT_EQ(settings.options.retryAfterCap.count(), 0);
  EXPECT_EQ(settings.options.requestTimeout.count(), 300);
  EXPECT_EQ(settings.options.quitGrace.count(), 0);
  EXPECT_EQ(settings.options.maxReports, 7);
}

TEST_F(ServiceSettingsTest, TheEnvironmentOverridesTheFileServiceByService) {
  Write(R"({"analytics": {"url": "http://file/a", "token": "fileToken"},
            "publisher": {"url": "http://file/p", "token": "filePublisher"}})");
  ScopedEnvironment analyticsUrl("LANEFIRE_ANALYTICS_URL", "http://env/a");
  ScopedEnvironment publisherToken("LANEFIRE_PUBLISHER_TOKEN", "envPublisher");
  ServiceSettings settings = Load();
  EXPECT_EQ(settings.Endpoint("analytics")->url, "http://env/a");
  EXPECT_EQ(settings.Endpoint("analytics")->token, "fileToken");
  EXPECT_EQ(settings.Endpoint("publisher")->url, "http://file/p");
  EXPECT_EQ(settings.Endpoint("publisher")->token, "envPublisher");
}

TEST_F(ServiceSettingsTest, TheEnvironmentAloneNamesAnEndpointAndAnEmptyUrlTurnsOneOff) {
  Write(R"({"analytics": {"url": "http://file/a"}})");
  ScopedEnvironment analyticsUrl("LANEFIRE_ANALYTICS_URL", "");
  ScopedEnvironment publisherUrl("LANEFIRE_PUBLISHER_URL", "http://env/p");
  ScopedEnvironment publisherToken("LANEFIRE_PUBLISHER_TOKEN", "t");
  ServiceSettings settings = Load();
  EXPECT_FALSE(settings.Endpoint("analytics"));
  ASSERT_TRUE(settings.Endpoint("publisher"));
  EXPECT_EQ(settings.Endpoint("publisher")->token, "t");
}

// Whatever is wrong, the message names the place in the file and never shows a value, which
// could be the token.
TEST_F(ServiceSettingsTest, BadSettingsAreLoggedByPlaceWithoutTheirValues) {
  struct Case {
    const char* name;
    const char* text;
    const char* mention;
    // Whether the endpoint survives the mistake. A bad token or transport option leaves it in
    // place; a URL that cannot be used, or a file that cannot be read as an object, does not.
    bool analyticsKept;
  };
  // Every text contains "s3cret", in the token, the URL or the place of a whole object, so one
  // search of the log covers all the cases. The first text lacks its closing braces, which makes
  // the parse itself fail.
  const Case cases[] = {
      {"not JSON", R"({"analytics": {"url": "http://a", "token": "s3cret-token" )", "not valid JSON", false},
      {"not an object", R"(["s3cret-token"])", "expected an object", false},
      {"service not an object", R"({"analytics": "s3cret-token"})", "analytics: expected an object", false},
      {"token not a string", R"({"analytics": {"url": "http://a", "token": ["s3cret-token"]}})",
       "analytics.token: expected a string", true},
      {"url not http", R"({"analytics": {"url": "ftp://s3cret-token@a"}})", "does not start with http", false},
      {"option out of range", R"({"analytics": {"url": "http://a", "token": "s3cret-token"},
                                  "transport": {"maxReports": 0}})",
       "transport.maxReports", true},
  };
  for (const Case& c : cases) {
    Write(c.text);
    // A new capture for each case, so the count of one warning starts from zero and an earlier
    // case's message cannot satisfy this one's mention.
    test::LogCapture log;
    ServiceSettings settings = Load();
    EXPECT_EQ(settings.Endpoint("analytics").has_value(), c.analyticsKept) << c.name;
    EXPECT_EQ(log.Count(Log::Level::Warning), 1u) << c.name;
    EXPECT_TRUE(log.Mentions(c.mention)) << c.name;
    EXPECT_FALSE(log.Mentions("s3cret")) << c.name;
    // For the last case this shows that the refused 0 left the default standing; for the others,
    // that a mistake elsewhere did not disturb the options.
    EXPECT_EQ(settings.options.maxReports, TransportOptions{}.maxReports) << c.name;
  }
}

}  // namespace
}  // namespace lf
