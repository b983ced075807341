#pragma once
// AnalyticsClient: the analytics service as the game sees it: an initialisation and
// progression events. Until Open() every call is dropped (tests and tools that report nothing);
// after it each call appends one line to analytics.jsonl in the data directory, and goes to the
// analytics collector too when the shared ReportTransport carries this service. Both writes
// are handed to the runtime's BackgroundWriter, the line first. A call never throws and
// returns nothing: a failure is logged and the game goes on. Main thread only.
#include <filesystem>
#include <string_view>

namespace lf {

enum class ProgressionStatus { Start, Complete, Fail };

class AnalyticsClient {
 public:
  AnalyticsClient() = delete;

  static constexpr const char* kFileName = "analytics.jsonl";
  static constexpr const char* kService = "analytics";

  static void Open(const std::filesystem::path& dataDirectory);
  static void Close();
  static bool IsOpen();

  static void Initialize() noexcept;
  static void ProgressionEvent(ProgressionStatus status, std::string_view progression) noexcept;
  static void ProgressionEvent(ProgressionStatus status, std::string_view progression,
                               std::string_view progression2) noexcept;

  // "start", "complete" or "fail".
  static const char* StatusName(ProgressionStatus status);
};

}  // namespace lf
