#pragma once
// TransportFixture: a data folder and a scripted loopback collector for the transport's
// suites, with back-off in milliseconds so retries cost the tests nothing.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/services/Outbox.h"
#include "engine/services/ReportTransport.h"
#include "support/LocalCollector.h"
#include "support/TempFolder.h"

namespace lf::test {

using Body = nlohmann::ordered_json;

inline TransportOptions FastOptions() {
  TransportOptions options;
  options.backoffBase = std::chrono::milliseconds(2);
  options.backoffCap = std::chrono::milliseconds(20);
  options.requestTimeout = std::chrono::seconds(5);
  options.quitGrace = std::chrono::milliseconds(500);
  // One report per request, as the cases that follow a report at a time read; the batching
  // cases set their own.
  options.batchSize = 1;
  return options;
}

// {"call": "test", "n": n}
inline JsonLinesFile::Line Numbered(int n) { return {{"call", "test"}, {"n", n}}; }

// Keeps the order of arrival. A body that is not valid JSON makes parse throw, which fails the
// test.
inline std::vector<Body> Bodies(const std::vector<LocalCollector::Arrival>& arrivals) {
  std::vector<Body> bodies;
  for (const auto& arrival : arrivals) bodies.push_back(Body::parse(arrival.body));
  return bodies;
}

// Each body must already hold an integer "n", since a lookup on a const body cannot add a missing
// key.
inline std::vector<int> Numbers(const std::vector<Body>& bodies) {
  std::vector<int> numbers;
  for (const Body& body : bodies) numbers.push_back(body["n"].get<int>());
  return numbers;
}

// The bodies with each id's later copies left out: what a collector that drops duplicates keeps.
inline std::vector<Body> FirstOfEachId(const std::vector<Body>& bodies) {
  std::vector<Body> first;
  std::set<std::string> seen;
  // insert() reports true just for an id not seen before, so ids a, b, a keep the first two
  // bodies, in order.
  for (const Body& body : bodies)
    if (seen.insert(body["id"].get<std::string>()).second) first.push_back(body);
  return first;
}

// The end is left out, as in ReportNumbers(): Range(2, 5) gives 2, 3, 4, and equal bounds give an
// empty list.
inline std::vector<int> Range(int from, int to) {
  std::vector<int> numbers;
  for (int n = from; n < to; ++n) numbers.push_back(n);
  return numbers;
}

class TransportFixture : public ::testing::Test {
 protected:
  ServiceSettings SettingsFor(const LocalCollector& collector, const std::string& token = "") const {
    ServiceSettings settings;
    settings.endpoints.push_back({"analytics", collector.Url(), token});
    settings.options = options;
    return settings;
  }
  std::unique_ptr<ReportTransport> Start(const LocalCollector& collector, const std::string& token = "") const {
    return std::make_unique<ReportTransport>(folder.path(), SettingsFor(collector, token));
  }
  // A failed ASSERT returns from this helper alone; the calling test carries on unless it checks
  // for the failure.
  static void ReportNumbers(ReportTransport& transport, int from, int to) {
    for (int n = from; n < to; ++n) ASSERT_TRUE(transport.Report("analytics", Numbered(n)));
  }
  // Opens an Outbox of its own on the file for the length of the call, so no running transport is
  // needed to count.
  int64_t Pending() const { return Outbox(folder.path() / Outbox::kFileName, Outbox::Role::Sender).Pending("analytics"); }

  TempFolder folder;
  TransportOptions options = FastOptions();
};

}  // namespace lf::test
