#include "engine/store/DataDirectory.h"

#include <SDL.h>

#include <cstdio>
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
    dir = fs::path(pref);
    SDL_free(pref);
  } else {
    Log::Warning("store: no per-user data folder (%s); using ./data", SDL_GetError());
    dir = "data";
  }
  // SDL's path ends in a separator; without it the folder reads the same in every message.
  if (!dir.has_filename() && dir.has_parent_path()) dir = dir.parent_path();

  std::error_code ec;
  fs::create_directories(dir, ec);
  if (ec) Log::Warning("store: cannot create the data folder %s: %s", dir.c_str(), ec.message().c_str());
  return dir;
}

}  // namespace lf
