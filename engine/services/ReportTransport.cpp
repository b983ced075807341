#include "engine/services/ReportTransport.h"

#include <algorithm>
#include <cinttypes>
#include <cstddef>
#include <cstdio>
#include <ctime>
#include <exception>
#include <utility>

#include "engine/log/Log.h"
#include "engine/runtime/Runtime.h"
#include "engine/services/FetchPoster.h"

namespace lf {
namespace {

struct OpenTransport {
  std::unique_ptr<ReportTransport> transport;
};
std::unique_ptr<ReportTransport>& Shared() { return Runtime::Service<OpenTransport>().transport; }

std::vector<std::string> ServicesOf(const ServiceSettings& settings) {
  std::vector<std::string> services;
  for (const ServiceEndpoint& endpoint : settings.endpoints) services.push_back(endpoint.service);
  return services;
}

// Ids must differ between runs and phones, so they never come from the game's seeded generator.
uint64_t Entropy() {
  // Two 32-bit draws fill the two halves of the 64-bit seed.
  std::random_device device;
  return (static_cast<uint64_t>(device()) << 32) ^ device();
}

}  // namespace

ReportTransport::ReportTransport(const std::filesystem::path& dataDirectory, const ServiceSettings& settings)
    : services_(ServicesOf(settings)),
      endpoints_(settings.endpoints),
      options_(settings.options),
      writer_(BackgroundWriter::Shared()),
      outbox_(dataDirectory / Outbox::kFileName, Outbox::Role::Game),
      ids_(Entropy()) {
  StartSending();
}

// The sender opens its connection only after this one made (or repaired) the file.
void ReportTransport::StartSending() {
  lastOpenTry_ = std::chrono::steady_clock::now();
  if (!outbox_.IsOpen()) return;
#if defined(__EMSCRIPTEN__)
  // One connection for the game and the pump: the browser's files have no shared memory that
  // two connections could keep a WAL index in.
  poster_ = std::make_unique<FetchPoster>();
  pump_ = std::make_unique<ReportPump>(outbox_, *poster_, endpoints_, options_, static_cast<uint32_t>(Entropy()));
  pump_->NoteLeftovers(ReportPump::Clock::now());
#else
  sender_ = std::make_unique<ReportSender>(outbox_.Path(), endpoints_, options_);
#endif
}

bool ReportTransport::OpenAgain() {
  if (std::chrono::steady_clock::now() - lastOpenTry_ < options_.outboxRetry) return false;
  lastOpenTry_ = std::chrono::steady_clock::now();
  if (!outbox_.Reopen()) return false;
  StartSending();
  return true;
}

bool ReportTransport::Step() {
  const auto now = std::chrono::steady_clock::now();
  // A frame with nothing to take or send costs no query of the outbox.
  if (pump_ && (mayHaveWork_ || pump_->Posting() || now >= pump_->NextDue())) {
    if (pump_->Step(now)) {
      outboxChanged_ = walHolds_ = true;
    } else if (!pump_->Posting()) {
      mayHaveWork_ = false;
    }
  }
  if (pump_ && !mayHaveWork_ && walHolds_ && !pump_->Posting()) {
    // Idle after a change: what the WAL holds goes into the file.
    outbox_.Checkpoint();
    walHolds_ = false;
    outboxChanged_ = true;
  }
  return std::exchange(outboxChanged_, false);
}

ReportTransport::~ReportTransport() {
  // One more try for the rows that found the file held; the next start cannot have them.
  writer_.Post([] {}, &adds_);
  writer_.Flush();
  if (!waiting_.empty())
    Log::Warning("ReportTransport: %zu reports are lost: the outbox could not take them before the end",
                 waiting_.size());
  if (sender_) sender_->Finish();
  pump_.reset();
  if (dropped_ > 0)
    Log::Warning("ReportTransport: %" PRId64 " reports were dropped this session by the outbox's cap of %" PRId64,
                 dropped_, options_.maxReports);
}

void ReportTransport::Open(const std::filesystem::path& dataDirectory) {
  Open(dataDirectory, ServiceSettings::Load(dataDirectory));
}

void ReportTransport::Open(const std::filesystem::path& dataDirectory, const ServiceSettings& settings) {
  // The old transport must go first: make_unique builds the new one before the assignment would
  // destroy the old, and two senders could then work on the same outbox.
  Shared().reset();
  if (!settings.endpoints.empty()) Shared() = std::make_unique<ReportTransport>(dataDirectory, settings);
}

void ReportTransport::Close() { Shared().reset(); }

ReportTransport* ReportTransport::Instance() { return Shared().get(); }

bool ReportTransport::Carries(std::string_view service) const {
  return std::find(services_.begin(), services_.end(), service) != services_.end();
}

bool ReportTransport::Report(std::string_view service, const JsonLinesFile::Line& report) noexcept {
  try {
    if (!Carries(service)) return false;
    JsonLinesFile::Line body = report;
    Row row{std::string(service), NewId(), {}};
    body["id"] = row.id;
    body["time"] = FormatTime(std::chrono::system_clock::now());
    row.body = JsonLinesFile::Format(body);
    writer_.Post([this, row = std::move(row)] { waiting_.push_back(row); }, &adds_);
    return true;
  } catch (const std::exception& e) {
    Log::Warning("ReportTransport: a %.*s report could not be queued: %s", static_cast<int>(service.size()),
                 service.data(), e.what());
  }
  return false;
}

void ReportTransport::Flush() { writer_.Flush(); }

void ReportTransport::SendNow() {
  Flush();
  if (sender_) sender_->Hurry();
  if (pump_) {
    pump_->Hurry();
    mayHaveWork_ = true;
  }
}

int64_t ReportTransport::Dropped() {
  Flush();
  return dropped_;
}

void ReportTransport::Add(const Row& row) {
  int64_t dropped = 0;
  if (!outbox_.Add(row.service, row.id, row.body, options_.maxReports, dropped)) return;
  if (dropped > 0 && dropped_ == 0)
    Log::Warning("ReportTransport: the outbox holds %" PRId64 " %s reports at most; the oldest are dropped",
                 options_.maxReports, row.service.c_str());
  dropped_ += dropped;
}

void ReportTransport::AddWaiting() {
  if (waiting_.empty()) return;
  if ((outbox_.IsOpen() || OpenAgain()) && outbox_.BeginGroup()) {
    for (const Row& row : waiting_) Add(row);
    if (outbox_.CommitGroup()) {
      waiting_.clear();
      if (sender_) sender_->Wake();
      // The pump exists only where the writer runs inline, on the game thread.
      if (pump_) outboxChanged_ = walHolds_ = mayHaveWork_ = true;
      return;
    }
  }
  // Kept for the next try, as many as the outbox itself would keep.
  const size_t most = static_cast<size_t>(std::max<int64_t>(options_.maxReports, 1));
  if (waiting_.size() <= most) return;
  const size_t excess = waiting_.size() - most;
  waiting_.erase(waiting_.begin(), waiting_.begin() + static_cast<std::ptrdiff_t>(excess));
  dropped_ += static_cast<int64_t>(excess);
}

std::string ReportTransport::NewId() {
  const uint64_t high = ids_(), low = ids_();
  // Laid out as a random (version 4) UUID, which collectors know how to store.
  char text[37];
  // The 32 digits and 4 hyphens take 36 characters, and the last is the terminator. The fourth
  // group keeps 14 random bits under the fixed top bits 10, so it starts with 8, 9, a or b: 0xffff
  // becomes 0xbfff.
  std::snprintf(text, sizeof text, "%08" PRIx64 "-%04" PRIx64 "-4%03" PRIx64 "-%04" PRIx64 "-%012" PRIx64,
                high >> 32, (high >> 16) & 0xffff, high & 0x0fff, ((low >> 48) & 0x3fff) | 0x8000,
                low & uint64_t{0xffffffffffff});
  return text;
}

std::string ReportTransport::FormatTime(std::chrono::system_clock::time_point time) {
  const auto since = time.time_since_epoch();
  // Rounding down, not towards zero, keeps millis in 0 to 999 before 1970 too: -250 ms splits into
  // second -1 and 750 ms.
  const auto seconds = std::chrono::floor<std::chrono::seconds>(since);
  const auto millis = std::chrono::duration_cast<std::chrono::milliseconds>(since - seconds).count();
  const std::time_t whole = static_cast<std::time_t>(seconds.count());
  std::tm utc{};
  gmtime_r(&whole, &utc);
  char text[96];
  // tm counts years from 1900 and months from 0, so 126 and 2 print as 2026-03.
  std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", utc.tm_year + 1900, utc.tm_mon + 1,
                utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec, static_cast<int>(millis));
  return text;
}

}  // namespace lf
