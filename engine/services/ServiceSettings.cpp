/*
 * Builds the list of service endpoints and one set of transport options from the settings text and
 * the process environment. Loading reads the file under a size limit and hands its text to the
 * parsing step, which can also be called directly. Parsing first makes a JSON object, empty when
 * the text is unusable, then reads the known services and the transport section from it. A bad
 * value costs only its own service or number, because each reader logs the problem and falls back
 * by itself.
 */
#include "engine/services/ServiceSettings.h"

#include <cctype>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/io/BoundedFile.h"
#include "engine/log/Log.h"

namespace lf {
namespace {

using Json = nlohmann::json;

// Settings are a few lines; anything longer is not a settings file.
constexpr size_t kMaxFileBytes = 64 * 1024;
// A bearer token of any service fits in a few hundred bytes.
constexpr size_t kMaxTokenBytes = 4096;

// The whole file, when it is a regular file of at most kMaxFileBytes; a missing one is no
// settings, without a word.
std::optional<std::string> ReadRegularFile(const std::filesystem::path& path) {
  BoundedFile file = BoundedFile::Read(path, kMaxFileBytes);
  // Stays null only on the paths that return inside the switch; the cases that break set it for
  // the shared warning below.
  const char* refusal = nullptr;
  switch (file.status) {
    case BoundedFile::Status::Read: return std::move(file.text);
    case BoundedFile::Status::Missing: return std::nullopt;
    case BoundedFile::Status::Unopenable:
      Log::Warning("ServiceSettings: %s cannot be read (%s); no service has a transport", ServiceSettings::kFileName,
                   std::strerror(file.error));
      return std::nullopt;
    case BoundedFile::Status::NotRegular: refusal = "is not a regular file"; break;
    case BoundedFile::Status::TooLarge: refusal = "is larger than 64 KB"; break;
    case BoundedFile::Status::ReadFailed: refusal = "could not be read to its end"; break;
  }
  Log::Warning("ServiceSettings: %s %s; no service has a transport", ServiceSettings::kFileName, refusal);
  return std::nullopt;
}

// The parser's own message quotes the text around the error, which could be a token.
Json Parsed(std::string_view text) {
  try {
    // The third argument makes bad text throw, which the catch below turns into a warning; the
    // fourth lets the file hold comments.
    Json settings = Json::parse(text, nullptr, true, true);
    if (settings.is_object()) return settings;
    Log::Warning("ServiceSettings: %s: expected an object; no service has a transport", ServiceSettings::kFileName);
  } catch (const Json::parse_error& e) {
    // Only the byte offset is logged, enough to find the error without quoting the file.
    Log::Warning("ServiceSettings: %s is not valid JSON (byte %zu); no service has a transport",
                 ServiceSettings::kFileName, e.byte);
  }
  return Json::object();
}

// The cast to unsigned char is needed because toupper is undefined for a negative char, which a
// non-ASCII byte can be.
std::string Upper(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

// Keeps an unset variable apart from one set to nothing: the first gives nullopt, the second an
// empty string that still replaces the file's value.
std::optional<std::string> Environment(const std::string& name) {
  const char* value = std::getenv(name.c_str());
  if (value == nullptr) return std::nullopt;
  return std::string(value);
}

// A missing key and a value of the wrong type both read as empty, but only the second is logged,
// by its place and without the value.
std::string StringAt(const Json& section, std::string_view service, const char* key) {
  auto it = section.find(key);
  if (it == section.end()) return {};
  if (it->is_string()) return it->get<std::string>();
  Log::Warning("ServiceSettings: %s: %.*s.%s: expected a string; it is ignored", ServiceSettings::kFileName,
               static_cast<int>(service.size()), service.data(), key);
  return {};
}

bool IsHttpUrl(std::string_view url) {
  const std::string scheme = Upper(url.substr(0, url.find("://") + 3));
  return scheme == "HTTP://" || scheme == "HTTPS://";
}

// A token goes into a request header as it is: a CR or LF would start a header of its own.
bool IsHeaderSafe(std::string_view token) {
  if (token.size() > kMaxTokenBytes) return false;
  for (char c : token) {
    // Where char is signed, a byte from 0x80 up would be negative and count as a control
    // character; as unsigned it is let through.
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7f) return false;
  }
  return true;
}

std::optional<ServiceEndpoint> ReadEndpoint(const Json& settings, std::string_view service) {
  ServiceEndpoint endpoint{std::string(service), {}, {}};
  auto section = settings.find(service);
  if (section != settings.end() && section->is_object()) {
    endpoint.url = StringAt(*section, service, "url");
    endpoint.token = StringAt(*section, service, "token");
  } else if (section != settings.end()) {
    Log::Warning("ServiceSettings: %s: %.*s: expected an object; it is ignored", ServiceSettings::kFileName,
                 static_cast<int>(service.size()), service.data());
  }
  // For "analytics" this gives LANEFIRE_ANALYTICS, so the variables read are
  // LANEFIRE_ANALYTICS_URL and LANEFIRE_ANALYTICS_TOKEN.
  const std::string prefix = "LANEFIRE_" + Upper(service);
  if (auto url = Environment(prefix + "_URL")) endpoint.url = *url;
  if (auto token = Environment(prefix + "_TOKEN")) endpoint.token = *token;
  // Tested after the environment has had its say, so a variable set to nothing turns off a service
  // the file configures. No URL is a normal state and is not logged.
  if (endpoint.url.empty()) return std::nullopt;
  if (!IsHttpUrl(endpoint.url)) {
    Log::Warning("ServiceSettings: the %.*s URL does not start with http:// or https://; it has no transport",
                 static_cast<int>(service.size()), service.data());
    return std::nullopt;
  }
  if (!IsHeaderSafe(endpoint.token)) {
    Log::Warning("ServiceSettings: the %.*s token holds a control character or is longer than %zu bytes; it has no "
                 "transport",
                 static_cast<int>(service.size()), service.data(), kMaxTokenBytes);
    return std::nullopt;
  }
  return endpoint;
}

// Writes to target only when the value is an integer of at least minimum, so the caller puts the
// default there first. A fraction such as 5.0 is refused too.
void ReadNumber(const Json& section, const char* key, long long minimum, long long& target) {
  auto it = section.find(key);
  if (it == section.end()) return;
  if (it->is_number_integer() && it->get<long long>() >= minimum) {
    target = it->get<long long>();
    return;
  }
  Log::Warning("ServiceSettings: %s: transport.%s: expected a whole number from %lld; the default stays",
               ServiceSettings::kFileName, key, minimum);
}

// Below the range keeps the default, as any bad value does; above it is clamped to the range's end.
void ReadMilliseconds(const Json& section, const char* key, TransportOptions::Range range,
                      std::chrono::milliseconds& target) {
  auto it = section.find(key);
  if (it == section.end()) return;
  const long long most = range.most.count();
  // The parser stores non-negative integers as unsigned, and one past the signed range would turn
  // negative if read as long long: 18446744073709551615 would become -1 and look too small instead
  // of too large. So unsigned values are compared as unsigned.
  if (it->is_number_unsigned() ? it->get<unsigned long long>() > static_cast<unsigned long long>(most)
                               : it->is_number_integer() && it->get<long long>() > most) {
    Log::Warning("ServiceSettings: %s: transport.%s: more than %lld; %lld is used", ServiceSettings::kFileName, key,
                 most, most);
    target = range.most;
    return;
  }
  // Starts from the current value, so a refused number writes the default back unchanged.
  long long value = target.count();
  ReadNumber(section, key, range.least.count(), value);
  target = std::chrono::milliseconds(value);
}

TransportOptions ReadOptions(const Json& settings) {
  TransportOptions options;
  auto section = settings.find("transport");
  if (section == settings.end()) return options;
  if (!section->is_object()) {
    Log::Warning("ServiceSettings: %s: transport: expected an object; the defaults stay", ServiceSettings::kFileName);
    return options;
  }
  ReadMilliseconds(*section, "backoffBaseMs", TransportOptions::kBackoffBaseRange, options.backoffBase);
  ReadMilliseconds(*section, "backoffCapMs", TransportOptions::kBackoffCapRange, options.backoffCap);
  ReadMilliseconds(*section, "retryAfterCapMs", TransportOptions::kRetryAfterCapRange, options.retryAfterCap);
  ReadMilliseconds(*section, "requestTimeoutMs", TransportOptions::kRequestTimeoutRange, options.requestTimeout);
  ReadMilliseconds(*section, "quitGraceMs", TransportOptions::kQuitGraceRange, options.quitGrace);
  // Checked once both times are read, since either may come from the file alone: a base of 600000
  // with the default cap of 300000 raises the cap to 600000.
  if (options.backoffBase > options.backoffCap) {
    Log::Warning("ServiceSettings: %s: transport.backoffBaseMs is above backoffCapMs; the cap is raised to the base",
                 ServiceSettings::kFileName);
    options.backoffCap = options.backoffBase;
  }
  long long maxReports = options.maxReports;
  ReadNumber(*section, "maxReports", 1, maxReports);
  options.maxReports = maxReports;
  ReadMilliseconds(*section, "flushIntervalMs", TransportOptions::kFlushIntervalRange, options.flushInterval);
  long long batchSize = options.batchSize;
  ReadNumber(*section, "batchSize", 1, batchSize);
  if (batchSize > TransportOptions::kMostBatchSize) {
    Log::Warning("ServiceSettings: %s: transport.batchSize: more than %lld; %lld is used", ServiceSettings::kFileName,
                 static_cast<long long>(TransportOptions::kMostBatchSize),
                 static_cast<long long>(TransportOptions::kMostBatchSize));
    batchSize = TransportOptions::kMostBatchSize;
  }
  options.batchSize = batchSize;
  return options;
}

}  // namespace

ServiceSettings ServiceSettings::Load(const std::filesystem::path& dataDirectory) {
  const std::optional<std::string> text = ReadRegularFile(dataDirectory / kFileName);
  // Without a readable file an empty object is parsed, so the environment can still supply
  // endpoints. The view points into the local text, which outlives the call.
  return Parse(text ? *text : std::string_view("{}"));
}

ServiceSettings ServiceSettings::Parse(std::string_view text) {
  // Repeats the file reader's limit for callers that pass text directly.
  if (text.size() > kMaxFileBytes) {
    Log::Warning("ServiceSettings: %s is larger than 64 KB; no service has a transport", kFileName);
    text = "{}";
  }
  const Json settings = Parsed(text);
  ServiceSettings loaded;
  for (const char* service : kServices)
    if (auto endpoint = ReadEndpoint(settings, service)) loaded.endpoints.push_back(std::move(*endpoint));
  loaded.options = ReadOptions(settings);
  return loaded;
}

// Returns a copy, or nullopt when the service was left without an endpoint.
std::optional<ServiceEndpoint> ServiceSettings::Endpoint(std::string_view service) const {
  for (const ServiceEndpoint& endpoint : endpoints)
    if (endpoint.service == service) return endpoint;
  return std::nullopt;
}

}  // namespace lf
