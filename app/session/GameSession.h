#pragma once
// GameSession: the game assembled in one place: a runtime of its own, the store (in a folder or
// in memory), the service clients, the engine with its systems (input, UI, physics, and in a
// window the renderer), the scene from content and the input source (the player's pointer and
// keys, a script or the bot), and the one frame function. The game's main, the end-to-end
// fixtures and the benchmarks all build the game through it, and a platform that drives frames
// itself calls Frame() from its own loop.
//
//   - constructed: its runtime is current; the random generator is seeded, the store and the
//     service clients are open. Nothing of the scene exists yet: the store may be set up.
//   - a session is headless until OpenWindow() (before Load) opens the window, the renderer and
//     the UI's fonts; from then a pause of the window (focus lost, hidden, in the background)
//     saves and waits for the disk, sends the waiting reports and pauses the sound; OpenAudio() (before Load) opens the device and renders the content's sounds.
//   - Load(): the systems (once) and the scene from content; the script and the bot join.
//     Unload() and Load() again rebuild the scene from the store as it is then.
//   - Frame(): one frame of the engine, with the input source before it and the report after.
//   - Finish(): the end of a run as at application quit: the report's last rows, the quit
//     hooks, the audio device closed, the store saved and every write waiting for the disk done.
//   - destroyed: the scene goes first, then the systems, the clients, the store and the runtime.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "app/bot/Autoplayer.h"
#include "app/cli/InputScript.h"
#include "engine/input/Input.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Window.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/Engine.h"
#include "engine/services/ServiceSettings.h"
#include "engine/ui/UiSystem.h"

namespace lf {

class ContentSet;
class Editor;
class Renderer;
class RunReport;
class ScriptPlayer;

struct SessionOptions {
  bool edit = false;  // the designers' editor: time stands still, its panels draw over the scene

  // Holds the services' logs, and the store unless it is in memory. Empty: the services stay
  // closed and the store is in memory.
  std::filesystem::path dataDir;
  bool storeInMemory = false;
  bool sendReports = false;  // the report transport to the collectors of services.json
  // The services' settings when they come from elsewhere (the page fetches its own); else
  // services.json in dataDir.
  std::optional<ServiceSettings> services;

  std::optional<uint64_t> seed;  // else the random generator's default seed

  // The input source besides the player's own pointer and keys.
  std::optional<InputScript> script;
  std::string scriptPath;            // for the script's errors
  bool bot = false;                  // the bot of --autoplay plays
  std::FILE* botLines = stdout;      // where the bot writes its lines

  RunReport* report = nullptr;       // hears every frame's end; not owned

  // The folder the content came from: sprites and the renderer's files are found there.
  std::string contentFolder = "content";
};

class GameSession {
 public:
  explicit GameSession(SessionOptions options);
  ~GameSession();
  GameSession(const GameSession&) = delete;
  GameSession& operator=(const GameSession&) = delete;

  // False, with `error` set to one line, when no window or renderer could be made.
  bool OpenWindow(const WindowOptions& window, std::string& error);

  // False where there is no audio device: the game is silent then.
  bool OpenAudio(const ContentSet& content);

  // Empty, or the one-line error of a script that clicks a button the content does not have.
  // `content` outlives the session's scene.
  std::string Load(const ContentSet& content);
  void Unload();

  void Frame(float dt, bool render = false);

  // A bot that plays the scene from now on, as a player coming back to it would, in place of
  // any before it; its lines go to `lines`.
  Autoplayer& StartBot(std::FILE* lines, Autoplayer::Start start);
  // The report that hears every frame's end from now on (null: none); not owned.
  void SetReport(RunReport* report) { options_.report = report; }

  // False when the progress could not be saved.
  bool Finish();

  Engine& engine() { return *engine_; }
  Scene& scene() { return engine_->scene(); }
  Input& input() { return *input_; }
  UiSystem& ui() { return *ui_; }
  PhysicsWorld& physics() { return *physics_; }
  Window& window() { return window_; }
  // Null outside a window, or before OpenWindow.
  Renderer* renderer() { return renderer_.get(); }
  Runtime& runtime() { return *runtime_; }

 private:
  void AddSystems(const ContentSet& content);

  SessionOptions options_;
  std::unique_ptr<Runtime> runtime_;  // first: it outlives everything below
  Window window_;
  std::unique_ptr<Renderer> renderer_;
  std::unique_ptr<Input> input_;
  std::unique_ptr<UiSystem> ui_;
  std::unique_ptr<PhysicsWorld> physics_;
  std::unique_ptr<ScriptPlayer> scriptPlayer_;
  std::unique_ptr<Autoplayer> bot_;
  std::unique_ptr<Editor> editor_;
  std::unique_ptr<Engine> engine_;  // last: its scene is torn down first
  bool systemsAdded_ = false;
  bool finished_ = false;
};

}  // namespace lf
