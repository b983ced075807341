/*
 * Runs a full content load and gives its outcome as a problem list or as a printed report with an
 * exit code. Each call loads the folder anew and drops the loaded content on return.
 */
#include "engine/content/ContentCheck.h"

#include <filesystem>

#include "engine/content/ContentLoader.h"

namespace lf {

std::vector<Problem> CheckContent(const std::string& folder) { return LoadContent(folder).problems; }

int RunContentCheck(const std::string& folder, std::FILE* out) {
  ContentLoad load = LoadContent(folder);
  // `p` is a copy, so the folder prefix goes into the printed line and load.problems keeps its
  // relative paths.
  for (Problem p : load.problems) {
    // Files are shown from the folder given, so an editor can jump to them.
    if (!p.file.empty()) p.file = (std::filesystem::path(folder) / p.file).generic_string();
    std::fprintf(out, "%s\n", p.Text().c_str());
  }
  if (load.Ok()) {
    size_t assets = 0;
    for (auto& [kind, table] : load.content->assets) assets += table.size();
    std::fprintf(out, "checked content in %s: ok (templates: %zu, assets: %zu)\n", folder.c_str(),
                 load.content->templates.size(), assets);
    return 0;
  }
  std::fprintf(out, "checked content in %s: %zu problem%s; the game cannot start until they are fixed\n", folder.c_str(),
               load.problems.size(), load.problems.size() == 1 ? "" : "s");
  return 1;
}

}  // namespace lf
