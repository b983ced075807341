/*
 * Picks the folder for the game's data and makes sure it exists and can be written to. Choosing a
 * path and preparing it are separate steps: a failed preparation is logged, but the path is still
 * returned.
 */
#include "engine/store/DataDirectory.h"

#include <SDL.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <system_error>

#include "engine/log/Log.h"

namespace lf {

namespace fs = std::filesystem;

fs::path DataDirectory::Resolve(std::string_view overrideDir) {
  fs::path dir;
  if (!overrideDir.empty()) {
    dir = fs::path(std::string(overrideDir));
  } else if (char* pref = SDL_GetPrefPath("Lanefire", "Lanefire")) {
    // SDL allocates the string, so it is copied into the path before being freed.
    dir = fs::path(pref);
    SDL_free(pref);
  } else {
    Log::Warning("DataDirectory: no per-user data folder (%s); using ./data", SDL_GetError());
    dir = "data";
  }
  // SDL's path ends in a separator; without it the folder reads the same in every message.
  if (!dir.has_filename() && dir.has_parent_path()) dir = dir.parent_path();

  std::string error;
  if (!Prepare(dir, error)) Log::Warning("DataDirectory: %s", error.c_str());
  return dir;
}

bool DataDirectory::Prepare(const fs::path& dir, std::string& error) {
  std::error_code ec;
  if (fs::exists(dir, ec) && !fs::is_directory(dir, ec)) {
    error = "the data folder " + dir.string() + " is not a folder";
    return false;
  }
  // An existing folder is no error here, so the error code decides and not the returned bool.
  fs::create_directories(dir, ec);
  if (ec) {
    error = "cannot create the data folder " + dir.string() + ": " + ec.message();
    return false;
  }
  // Creating files in a folder takes both write and search permission on it.
  if (access(dir.c_str(), W_OK | X_OK) != 0) {
    error = "cannot write to the data folder " + dir.string() + ": " + std::strerror(errno);
    return false;
  }
  return true;
}

}  // namespace lf
