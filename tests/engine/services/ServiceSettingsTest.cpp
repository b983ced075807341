/*
 * Feeds Load() a settings file in a temporary folder, environment variables or both, then checks
 * the endpoints, the transport options and the warnings that come out. The fixture clears the four
 * variables first, so a test sees only those it sets itself through ScopedEnvironment. A
 * LogCapture has to exist before Load() runs, since the warnings are written during the load. The
 * table tests prepare, capture, load and check row by row, with a new capture each time so that a
 * warning count covers one load.
 */
#include "engine/services/ServiceSettings.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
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
  // The variables override the file, so one left set in the shell that starts the tests would
  // change what they read. unsetenv accepts a name that is not set.
  void SetUp() override {
    for (const char* name : {"LANEFIRE_ANALYTICS_URL", "LANEFIRE_ANALYTICS_TOKEN", "LANEFIRE_PUBLISHER_URL",
                             "LANEFIRE_PUBLISHER_TOKEN"})
      unsetenv(name);
  }
  // The temporary stream is flushed and closed at the end of the statement, so a Load() right
  // after it finds the whole text. Opening truncates, so in a loop each row's text replaces the
  // last.
  void Write(const std::string& text) { std::ofstream(folder.path() / ServiceSettings::kFileName) << text; }
  ServiceSettings Load() { return ServiceSettings::Load(folder.path()); }
  TempFolder folder;
};

TEST_F(ServiceSettingsTest, NoFileAndNoEnvironmentMeansNoTransportAndDefaultOptions) {
  test::LogCapture log;
  ServiceSettings settings = Load();
  EXPECT_TRUE(settings.endpoints.empty());
  // Compared with a default-constructed TransportOptions instead of numbers, so a changed default
  // does not break this test.
  EXPECT_EQ(settings.options.backoffBase, TransportOptions{}.backoffBase);
  EXPECT_EQ(settings.options.maxReports, TransportOptions{}.maxReports);
  EXPECT_TRUE(log.Lines().empty());
}

TEST_F(ServiceSettingsTest, TheFileNamesEndpointsAndTunesTheTransport) {
  // The publisher has no token and two times are 0: a missing token must read as an empty string,
  // and a zero must arrive as zero, not be taken for an absent option.
  Write(R"({
    // comments are allowed, as in the content files
    "analytics": {"url": "https://a.example/v1", "token": "tA"},
    "publisher": {"url": "http://p.example/r"},
    "transport": {"backoffBaseMs": 5, "backoffCapMs": 50, "retryAfterCapMs": 0, "requestTimeoutMs": 300,
                  "quitGraceMs": 0, "maxReports": 7}
  })");
  ServiceSettings settings = Load();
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
  // Each service has one field overridden, in opposite ways: analytics takes its URL from the
  // environment and its token from the file, publisher the reverse. An override that replaced the
  // whole endpoint would lose the field that is not set.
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
  // Set but empty differs from unset: with the variable unset the file's URL would stand, whereas
  // the empty value removes the endpoint.
  ScopedEnvironment analyticsUrl("LANEFIRE_ANALYTICS_URL", "");
  ScopedEnvironment publisherUrl("LANEFIRE_PUBLISHER_URL", "http://env/p");
  ScopedEnvironment publisherToken("LANEFIRE_PUBLISHER_TOKEN", "t");
  ServiceSettings settings = Load();
  EXPECT_FALSE(settings.Endpoint("analytics"));
  // An ASSERT, because the next line dereferences the result and must not run without an endpoint.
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
    // True where the URL itself is usable: a token of the wrong type or a bad transport option
    // does not cost the service its endpoint.
    bool analyticsKept;
  };
  // Every row carries the marker s3cret somewhere in its text, once even inside the URL, so the
  // check that no log line mentions it has something to catch.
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
    test::LogCapture log;
    ServiceSettings settings = Load();
    EXPECT_EQ(settings.Endpoint("analytics").has_value(), c.analyticsKept) << c.name;
    EXPECT_EQ(log.Count(Log::Level::Warning), 1u) << c.name;
    EXPECT_TRUE(log.Mentions(c.mention)) << c.name;
    EXPECT_FALSE(log.Mentions("s3cret")) << c.name;
    // The out-of-range 0 falls back to the default count, unlike the times, which are clamped to
    // the end of their range. The other rows never set it.
    EXPECT_EQ(settings.options.maxReports, TransportOptions{}.maxReports) << c.name;
  }
}

TEST_F(ServiceSettingsTest, SchemesAreReadWhateverTheirCase) {
  for (const char* url : {"HTTP://a.example/r", "Https://a.example/r", "hTTp://a.example/r"}) {
    Write(std::string(R"({"analytics": {"url": ")") + url + R"("}})");
    test::LogCapture log;
    EXPECT_TRUE(Load().Endpoint("analytics")) << url;
    EXPECT_TRUE(log.Lines().empty()) << url;
  }
}

// A token is copied into a request header: a CR or LF in it would add a header of its own.
TEST_F(ServiceSettingsTest, ATokenThatCouldBreakOutOfItsHeaderLeavesItsServiceWithoutATransport) {
  struct Case {
    const char* name;
    std::string fileToken;  // as JSON string content
    std::optional<std::string> environmentToken;
    bool kept;
  };
  const Case cases[] = {
      {"CR LF in the file", R"(s3cret\r\nX-Injected: 1)", std::nullopt, false},
      {"LF alone in the file", R"(s3cret\nX-Injected: 1)", std::nullopt, false},
      {"NUL in the file", R"(s3cret\u0000tail)", std::nullopt, false},
      {"a tab", R"(s3cret\tx)", std::nullopt, false},
      {"DEL", "s3cret\x7f", std::nullopt, false},
      {"CR LF from the environment", "s3cret-file", "s3cret\r\nX-Injected: 1", false},
      {"more than 4 KB", "s3cret" + std::string(5000, 'a'), std::nullopt, false},
      {"4 KB exactly", "s3cret" + std::string(4090, 'a'), std::nullopt, true},
      {"letters beyond ASCII", R"(s3cret-\u00e9t\u00e9)", std::nullopt, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Write(R"({"analytics": {"url": "http://a", "token": ")" + c.fileToken + R"("}, "publisher": {"url": "http://p"}})");
    // Declared outside the `if` so that the variable stays set until the end of the iteration,
    // past Load(). Rows without an environment token leave it empty and the variable unset.
    std::optional<ScopedEnvironment> environment;
    if (c.environmentToken) environment.emplace("LANEFIRE_ANALYTICS_TOKEN", *c.environmentToken);
    test::LogCapture log;
    ServiceSettings settings = Load();
    EXPECT_EQ(settings.Endpoint("analytics").has_value(), c.kept);
    EXPECT_TRUE(settings.Endpoint("publisher")) << "the other service keeps its transport";
    EXPECT_EQ(log.Count(Log::Level::Warning), c.kept ? 0u : 1u);
    EXPECT_EQ(log.Mentions("analytics token"), !c.kept);
    EXPECT_FALSE(log.Mentions("s3cret"));
  }
}

// What is not a regular file of settings size is refused at once: none of these may hang the
// start, throw or read without end.
TEST_F(ServiceSettingsTest, OnlyARegularFileOfBoundedSizeIsRead) {
  const std::filesystem::path file = folder.path() / ServiceSettings::kFileName;
  struct Case {
    const char* name;
    // A failed ASSERT in one of these leaves only the lambda; the loop still goes on to its
    // checks.
    std::function<void()> make;
    const char* mention;
  };
  // Opening a FIFO for reading can block until a writer comes, and /dev/zero has no end, so the
  // kind of file must be known before any read. The large file is valid JSON followed by 71,680
  // spaces, past the limit of 65,536 bytes, which leaves its size as the only ground for refusing
  // it.
  const Case cases[] = {
      {"a folder", [&] { std::filesystem::create_directory(file); }, "not a regular file"},
      {"a FIFO", [&] { ASSERT_EQ(mkfifo(file.c_str(), 0600), 0); }, "not a regular file"},
      {"a link to /dev/zero", [&] { std::filesystem::create_symlink("/dev/zero", file); }, "not a regular file"},
      {"larger than 64 KB",
       [&] { std::ofstream(file) << R"({"analytics": {"url": "http://a"}})" << std::string(70 * 1024, ' '); },
       "larger than 64 KB"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The row before may have left a folder, a FIFO or a link under this name, which would get in
    // the way of the next one. remove_all takes away a link itself, not its target, and accepts a
    // missing file.
    std::filesystem::remove_all(file);
    c.make();
    test::LogCapture log;
    ServiceSettings settings;
    EXPECT_NO_THROW(settings = Load());
    EXPECT_TRUE(settings.endpoints.empty());
    EXPECT_EQ(log.Count(Log::Level::Warning), 1u);
    EXPECT_TRUE(log.Mentions(c.mention));
  }
  std::filesystem::remove_all(file);
}

// No time from the file reaches the transport's arithmetic unclamped; each clamp is said once.
TEST_F(ServiceSettingsTest, TimesPastTheirRangeAreClampedAndSaid) {
  using std::chrono::milliseconds;
  struct Case {
    const char* name;
    const char* transport;
    const char* mention;
    std::function<void(const TransportOptions&)> expect;
  };
  // The largest numbers sit at the edges of 64-bit arithmetic: 2^62 overflows a signed value when
  // doubled, 2^63 - 1 when anything positive is added, and 2^64 - 1 fits only an unsigned integer
  // and would turn into -1 as a signed one.
  const Case cases[] = {
      {"a back-off base of 2^62", R"({"backoffBaseMs": 4611686018427387904, "backoffCapMs": 4611686018427387904})",
       "transport.backoffBaseMs: more than",
       [](const TransportOptions& o) {
         EXPECT_EQ(o.backoffBase, TransportOptions::kBackoffBaseRange.most);
         EXPECT_EQ(o.backoffCap, TransportOptions::kBackoffCapRange.most);
       }},
      {"a quit grace of ten minutes", R"({"quitGraceMs": 600000})", "transport.quitGraceMs: more than",
       [](const TransportOptions& o) { EXPECT_EQ(o.quitGrace, TransportOptions::kQuitGraceRange.most); }},
      {"a quit grace past the signed range", R"({"quitGraceMs": 18446744073709551615})",
       "transport.quitGraceMs: more than",
       [](const TransportOptions& o) { EXPECT_EQ(o.quitGrace, TransportOptions::kQuitGraceRange.most); }},
      {"a Retry-After cap of the longest time", R"({"retryAfterCapMs": 9223372036854775807})",
       "transport.retryAfterCapMs: more than",
       [](const TransportOptions& o) { EXPECT_EQ(o.retryAfterCap, TransportOptions::kRetryAfterCapRange.most); }},
      {"a timeout of a year", R"({"requestTimeoutMs": 31536000000})", "transport.requestTimeoutMs: more than",
       [](const TransportOptions& o) { EXPECT_EQ(o.requestTimeout, TransportOptions::kRequestTimeoutRange.most); }},
      {"a base above its cap", R"({"backoffBaseMs": 5000, "backoffCapMs": 100})", "above backoffCapMs",
       [](const TransportOptions& o) {
         // A base of 5000 over a cap of 100 is settled by raising the cap to the base; the base
         // stays as written.
         EXPECT_EQ(o.backoffBase, milliseconds(5000));
         EXPECT_EQ(o.backoffCap, milliseconds(5000));
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Write(std::string(R"({"analytics": {"url": "http://a"}, "transport": )") + c.transport + "}");
    test::LogCapture log;
    const ServiceSettings settings = Load();
    c.expect(settings.options);
    EXPECT_TRUE(log.Mentions(c.mention, Log::Level::Warning));
    // The first row has two values past their ranges, hence two warnings, although its `mention`
    // names only the base. The row is recognised by its name, so renaming it there means renaming
    // it here.
    const size_t expectedLines = std::string(c.name) == "a back-off base of 2^62" ? 2u : 1u;
    EXPECT_EQ(log.Count(Log::Level::Warning), expectedLines);
  }
}

}  // namespace
}  // namespace lf
