// Starts the engine's runtime, saves a value in a store on emscripten's in-memory file system,
// reads it back from a fresh runtime, and prints one line with what each library says it is.
#include <SDL.h>
#include <SDL_mixer.h>
#include <btBulletDynamicsCommon.h>
#include <imgui.h>
#include <sqlite3.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "engine/math/FloatChars.h"
#include "engine/runtime/Runtime.h"
#include "engine/store/Store.h"

namespace {

float SavedAndReadBack(const std::filesystem::path& folder, float value) {
  {
    lf::Runtime runtime;
    lf::Store::Open(folder);
    lf::Store::SetFloat("smoke", value);
    if (!lf::Store::Save()) return -1.0f;
  }
  lf::Runtime runtime;
  lf::Store::Open(folder);
  return lf::Store::GetFloat("smoke", -1.0f);
}

}  // namespace

int main() {
  const std::filesystem::path folder = "/smoke";
  std::filesystem::create_directories(folder);
  const float readBack = SavedAndReadBack(folder, 0.1f);
  char number[32];
  const std::string text(number, lf::ToChars(number, number + sizeof number, readBack).ptr);

  SDL_version sdl;
  SDL_GetVersion(&sdl);
  const SDL_version* mixer = Mix_Linked_Version();
  std::printf("web smoke: store read back %s; SDL %d.%d.%d, SDL_mixer %d.%d.%d, SQLite %s, Bullet %d, ImGui %s\n",
              text.c_str(), sdl.major, sdl.minor, sdl.patch, mixer->major, mixer->minor, mixer->patch,
              sqlite3_libversion(), btGetVersion(), ImGui::GetVersion());
  return text == "0.1" ? 0 : 1;
}
