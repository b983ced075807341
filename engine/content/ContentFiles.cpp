/*
 * Walks a content folder and gathers the raw text of its JSON files, without parsing them.
 * Failures become entries in `problems` next to the texts that could be read, so the caller gets
 * both from one call and must look at `problems` itself.
 */
#include "engine/content/ContentFiles.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

namespace lf {

ContentFiles ContentFiles::ReadFolder(const std::string& folder) {
  namespace fs = std::filesystem;
  ContentFiles files;
  files.folder = folder;
  std::error_code ec;
  if (!fs::is_directory(folder, ec)) {
    files.problems.push_back({"", "", "expected a content folder at \"" + folder + "\", found " +
                                          std::string(fs::exists(folder, ec) ? "a file" : "nothing")});
    return files;
  }
  // Symbolic links to folders are not followed, so a link loop cannot hang the loader.
  fs::recursive_directory_iterator it(folder, fs::directory_options::skip_permission_denied, ec), end;
  for (; !ec && it != end; it.increment(ec)) {
    const fs::path& p = it->path();
    if (p.extension() != ".json" || !it->is_regular_file(ec)) continue;
    std::string relative = fs::relative(p, folder, ec).generic_string();
    std::ifstream in(p, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    // An empty file sets the fail bit of `text`, not of `in`, so it is kept as an empty string.
    if (!in) {
      files.problems.push_back({relative, "", "expected a readable file, found one that cannot be read"});
      continue;
    }
    files.texts[relative] = text.str();
  }
  // A failed step ends the walk with `ec` set; texts read before it stay.
  if (ec) files.problems.push_back({"", "", "expected a readable folder at \"" + folder + "\", found: " + ec.message()});
  return files;
}

}  // namespace lf
