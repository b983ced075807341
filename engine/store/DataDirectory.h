#pragma once
// DataDirectory: the folder that holds the store and the outside services' logs.
#include <filesystem>
#include <string>
#include <string_view>

namespace lf {

class DataDirectory {
 public:
  DataDirectory() = delete;

  // `overrideDir` (the --data-dir option; empty when not given), else the per-user data folder
  // of the platform (SDL's pref path for "Lanefire"), else ./data when the platform has none.
  // Creates the folder; when that fails it logs and still returns the path, and the store then
  // runs in memory for the session.
  static std::filesystem::path Resolve(std::string_view overrideDir = {});

  // Creates `dir` when missing and checks that it is a folder this process can write to. False,
  // with one line saying why in `error`, when it is not.
  static bool Prepare(const std::filesystem::path& dir, std::string& error);
};

}  // namespace lf
