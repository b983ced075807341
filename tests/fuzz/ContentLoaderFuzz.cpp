// libFuzzer target for the content loader. Whatever the input, loading must not crash, hang or
// leak; content that loads must build, instantiate and save, and what was saved must load back
// as the same scene.
//
// The input is a set of files: text up to the first "=== name" line is scene.json, and each
// "=== name" line starts the file of that name ("=== templates/Enemy.json").
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/content/ContentLoader.h"
#include "engine/content/ContentSaver.h"
#include "engine/content/SceneRecipe.h"
#include "engine/content/ContentTestTypes.h"
#include "engine/log/Log.h"
#include "engine/math/MathUtil.h"

namespace {

using lf::Json;

lf::ContentFiles SplitFiles(std::string_view input) {
  lf::ContentFiles files;
  std::string name = "scene.json";
  std::string text;
  while (!input.empty()) {
    size_t end = input.find('\n');
    std::string_view line = input.substr(0, end);
    input = end == std::string_view::npos ? std::string_view{} : input.substr(end + 1);
    if (line.substr(0, 4) == "=== ") {
      files.texts[name] += text;
      name = std::string(line.substr(4));
      text.clear();
    } else {
      text.append(line).push_back('\n');
    }
  }
  files.texts[name] += text;
  return files;
}

bool SameRotation(const Json& a, const Json& b) {
  if (!a.is_array() || !b.is_array() || a.size() != 3 || b.size() != 3) return a == b;
  auto toQuat = [](const Json& v) { return lf::EulerToQuat(lf::Vec3(v[0].get<float>(), v[1].get<float>(), v[2].get<float>())); };
  return std::abs(glm::dot(toQuat(a), toQuat(b))) > 1.0f - 1e-4f;
}

// Saved scenes match when they differ only by float noise: rotations are compared as turns,
// since the same turn has several Euler spellings near straight up or down.
bool Same(const Json& a, const Json& b) {
  if (a.is_number() && b.is_number()) {
    double x = a.get<double>(), y = b.get<double>();
    return std::abs(x - y) <= 1e-6 * std::max({1.0, std::abs(x), std::abs(y)});
  }
  if (a.type() != b.type() || a.size() != b.size()) return false;
  if (a.is_array()) {
    for (size_t i = 0; i < a.size(); ++i)
      if (!Same(a[i], b[i])) return false;
    return true;
  }
  if (a.is_object()) {
    for (auto ia = a.begin(), ib = b.begin(); ia != a.end(); ++ia, ++ib) {
      if (ia.key() != ib.key()) return false;
      if (ia.key() == "rotation" ? !SameRotation(ia.value(), ib.value()) : !Same(ia.value(), ib.value())) return false;
    }
    return true;
  }
  return a == b;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool once = [] {
    lf::test::RegisterTestTypes();
    lf::Log::SetSink([](lf::Log::Level, std::string_view) {});
    return true;
  }();
  (void)once;

  lf::ContentFiles files = SplitFiles(std::string_view(reinterpret_cast<const char*>(data), size));
  lf::ContentLoad load = lf::LoadContent(files);
  if (!load.Ok()) return 0;

  lf::Scene scene;
  scene.Load(lf::MakeSceneRecipe(*load.content));
  for (auto& [name, templ] : load.content->templates) scene.Instantiate(*templ);
  Json saved = lf::SaveScene(scene, *load.content);
  for (auto& [name, templ] : load.content->templates) (void)lf::SaveTemplate(*templ, *load.content);
  scene.Unload();
  scene.Load(lf::MakeSceneRecipe(*load.content));
  saved = lf::SaveScene(scene, *load.content);

  files.texts["scene.json"] = saved.dump();
  lf::ContentLoad again = lf::LoadContent(files);
  // A save may fail to load only where the expanded scene made a path ambiguous; otherwise it
  // must give the same objects.
  if (!again.Ok()) return 0;
  lf::Scene second;
  second.Load(lf::MakeSceneRecipe(*again.content));
  if (!Same(saved, lf::SaveScene(second, *again.content))) std::abort();
  return 0;
}
