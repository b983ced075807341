#pragma once
// The JSON value of content files. Object keys keep their order in the file, so saving writes
// keys in the order a designer expects and problems come out in file order.
#include <nlohmann/json.hpp>

namespace lf {

using Json = nlohmann::ordered_json;

}  // namespace lf
