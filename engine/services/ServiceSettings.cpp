/*
 * Parses the settings file once, then builds the endpoints and the transport options from that one
 * JSON value, with environment variables laid over the endpoints. A file that is absent or
 * unusable becomes an empty object, so the same path still yields endpoints from the environment
 * and default options. Each reader falls back by itself, so a bad transport number costs only that
 * number.
 */
#include "engine/services/ServiceSettings.h"

#include <cctype>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/log/Log.h"

namespace lf {
namespace {

using Json = nlohmann::json;

// The parser's own message quotes the text around the error, which could be a token.
Json ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  // No warning here: the file is optional, and without it the environment can still name the
  // endpoints.
  if (!in) return Json::object();
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  try {
    // The last two arguments make the parser throw on bad input and accept comments in the file.
    Json settings = Json::parse(text, nullptr, true, true);
    if (settings.is_object()) return settings;
    Log::Warning("ServiceSettings: %s: expected an object; no service has a transport", ServiceSettings::kFileName);
  } catch (const Json::parse_error& e) {
    Log::Warning("ServiceSettings: %s is not valid JSON (byte %zu); no service has a transport",
                 ServiceSettings::kFileName, e.byte);
  }
  return Json::object();
}

std::string Upper(std::string_view text) {
  std::string out(text);
  // toupper is undefined for negative values, which a plain char can hold, hence the cast to
  // unsigned char.
  for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

// Unset gives nullopt, but set and empty gives an empty string; ReadEndpoint needs the difference,
// because an empty variable still replaces the file's value.
std::optional<std::string> Environment(const std::string& name) {
  const char* value = std::getenv(name.c_str());
  if (value == nullptr) return std::nullopt;
  return std::string(value);
}

// An absent key gives an empty string silently; a value of another type gives the same but is
// logged.
std::string StringAt(const Json& section, std::string_view service, const char* key) {
  auto it = section.find(key);
  if (it == section.end()) return {};
  if (it->is_string()) return it->get<std::string>();
  Log::Warning("ServiceSettings: %s: %.*s.%s: expected a string; it is ignored", ServiceSettings::kFileName,
               static_cast<int>(service.size()), service.data(), key);
  return {};
}

bool IsHttpUrl(std::string_view url) { return url.starts_with("http://") || url.starts_with("https://"); }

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
  // For "analytics" this gives LANEFIRE_ANALYTICS, then _URL or _TOKEN is added. The two are
  // looked up separately, so a URL from the environment can go with a token from the file.
  const std::string prefix = "LANEFIRE_" + Upper(service);
  if (auto url = Environment(prefix + "_URL")) endpoint.url = *url;
  if (auto token = Environment(prefix + "_TOKEN")) endpoint.token = *token;
  if (endpoint.url.empty()) return std::nullopt;
  // Checked after the override, so a URL from either source has to pass.
  if (!IsHttpUrl(endpoint.url)) {
    Log::Warning("ServiceSettings: the %.*s URL does not start with http:// or https://; it has no transport",
                 static_cast<int>(service.size()), service.data());
    return std::nullopt;
  }
  return endpoint;
}

// `target` changes only for a JSON integer of at least `minimum`; 1500.0 and "1500" are both
// refused and leave it as it was.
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

void ReadMilliseconds(const Json& section, const char* key, long long minimum, std::chrono::milliseconds& target) {
  // Starts from the current value, so a missing or refused entry writes the default back
  // unchanged.
  long long value = target.count();
  ReadNumber(section, key, minimum, value);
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
  ReadMilliseconds(*section, "backoffBaseMs", 1, options.backoffBase);
  ReadMilliseconds(*section, "backoffCapMs", 1, options.backoffCap);
  // Zero is allowed here and for quitGraceMs, while the other times need at least 1 ms.
  ReadMilliseconds(*section, "retryAfterCapMs", 0, options.retryAfterCap);
  ReadMilliseconds(*section, "requestTimeoutMs", 1, options.requestTimeout);
  ReadMilliseconds(*section, "quitGraceMs", 0, options.quitGrace);
  // ReadNumber takes a long long by reference, and int64_t is a different type on some platforms,
  // so the value goes through a local.
  long long maxReports = options.maxReports;
  ReadNumber(*section, "maxReports", 1, maxReports);
  options.maxReports = maxReports;
  return options;
}

}  // namespace

ServiceSettings ServiceSettings::Load(const std::filesystem::path& dataDirectory) {
  const Json settings = ReadFile(dataDirectory / kFileName);
  ServiceSettings loaded;
  // Only the names in kServices are looked up, and the endpoints keep that order.
  for (const char* service : kServices)
    if (auto endpoint = ReadEndpoint(settings, service)) loaded.endpoints.push_back(std::move(*endpoint));
  loaded.options = ReadOptions(settings);
  return loaded;
}

std::optional<ServiceEndpoint> ServiceSettings::Endpoint(std::string_view service) const {
  for (const ServiceEndpoint& endpoint : endpoints)
    if (endpoint.service == service) return endpoint;
  return std::nullopt;
}

}  // namespace lf
