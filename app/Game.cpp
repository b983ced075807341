#include "app/Game.h"

#include <SDL.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "app/editor/Editor.h"
#include "app/cli/InputScript.h"
#include "app/report/RunReport.h"
#include "app/session/GameSession.h"
#include "engine/content/ContentCheck.h"
#include "engine/content/ContentLoader.h"
#include "engine/log/Log.h"
#include "engine/render/FrameHold.h"
#include "engine/render/Renderer.h"
#include "engine/render/Window.h"
#include "engine/store/DataDirectory.h"
#include "game/GameTypes.h"
#include "game/core/EventTrace.h"

#ifndef LANEFIRE_DEFAULT_CONTENT
#define LANEFIRE_DEFAULT_CONTENT "content"
#endif

namespace lf {
namespace {

// Ctrl+C or a termination request ends a headless run like the last frame would: the quit
// hooks run and the store is saved. (In a window SDL turns them into a quit request.)
volatile std::sig_atomic_t g_stopRequested = 0;
void RequestStop(int) { g_stopRequested = 1; }

// Without a display SDL would quietly pick its offscreen driver and draw where nobody sees;
// an explicit SDL_VIDEODRIVER (offscreen for screenshots) is honoured.
bool HasDisplay() {
  return std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY") || std::getenv("SDL_VIDEODRIVER");
}

// A window always tries for sound; a headless run only when SDL_AUDIODRIVER names a driver
// (the disk driver records what a run plays), so tests and batch runs never make a noise.
bool WantsAudio(bool windowed, const Options& options) {
  if (options.edit) return false;
  return windowed || std::getenv("SDL_AUDIODRIVER");
}

std::string ContentFolder(const Options& options) {
  if (!options.contentDir.empty()) return options.contentDir;
  // Run from the repository, or from anywhere with the build's own source tree.
  if (std::filesystem::is_directory("content")) return "content";
  return LANEFIRE_DEFAULT_CONTENT;
}

// One run on the desktop: the session built for the chosen mode, and the frame loop of that mode.
class DesktopRun {
 public:
  DesktopRun(const Options& options, GameSession& session) : options_(options), session_(session) {}

  int Run(const ContentSet& content, bool windowed) {
    if (std::string error = session_.Load(content); !error.empty()) {
      std::fprintf(stderr, "lanefire: %s\n", error.c_str());
      return 2;
    }
    return windowed ? RunWindowed() : RunHeadless();
  }

 private:
  int RunHeadless() {
    uint64_t frames = options_.frames.value_or(UINT64_MAX);
    std::signal(SIGINT, RequestStop);
    std::signal(SIGTERM, RequestStop);
    for (uint64_t i = 0; i < frames && !g_stopRequested; ++i) session_.Frame(options_.dt.value_or(Options::kHeadlessDt));
    return Finish();
  }

  int RunWindowed() {
    Window& window = session_.window();

    uint64_t frames = options_.frames.value_or(UINT64_MAX);
    window.ResetFrameClock();
    for (uint64_t i = 0; i < frames && !window.QuitRequested();) {
      if (window.Paused()) {
        window.WaitWhilePaused();
        continue;
      }
      // A fixed step makes the same frame the same picture, so screenshots can be compared.
      session_.Frame(options_.dt ? *options_.dt : window.TakeFrameSeconds(), true);
      ++i;
      HoldPicture(window);
    }
    int code = 0;
    if (!options_.screenshotPath.empty() && !session_.renderer()->SaveScreenshot(options_.screenshotPath)) {
      std::fprintf(stderr, "lanefire: could not write the screenshot %s\n", options_.screenshotPath.c_str());
      code = 1;
    }
    int finish = Finish();
    return code ? code : finish;
  }

  // A hit-stop: the frame just shown stays up, and the wait never reaches the game's clock.
  static void HoldPicture(Window& window) {
    float seconds = FrameHold::Take();
    if (seconds <= 0.0f) return;
    SDL_Delay(static_cast<Uint32>(seconds * 1000.0f));
    window.ResetFrameClock();
  }

  int Finish() {
    // A run that loses progress says so.
    if (!session_.Finish()) {
      std::fprintf(stderr, "lanefire: the progress could not be saved\n");
      return 1;
    }
    return 0;
  }

  const Options& options_;
  GameSession& session_;
};

// Loads and checks the content, opens the window the mode asks for (or says why it runs
// headless), and runs. Exit code as RunGame's.
int PlaySession(const Options& options, GameSession& session) {
  std::string folder = ContentFolder(options);
  ContentLoad load = LoadContent(folder);
  if (!load.Ok()) {
    for (const Problem& p : load.problems) std::fprintf(stderr, "%s\n", p.Text().c_str());
    std::fprintf(stderr, "lanefire: the content in %s has %zu problem(s); the game does not start\n",
                 folder.c_str(), load.problems.size());
    return 1;
  }
  bool windowed = !options.headless;
  std::string error;
  if (windowed && !options.edit && !HasDisplay()) {
    std::fprintf(stderr, "lanefire: no display found; running headless\n");
    windowed = false;
  } else if (windowed && !session.OpenWindow(options.edit ? Editor::WindowSettings() : WindowOptions{}, error)) {
    if (options.edit) {
      std::fprintf(stderr, "lanefire: --edit needs a display (or SDL_VIDEODRIVER=offscreen)\n");
      return 1;
    }
    if (session.window().IsOpen()) {
      std::fprintf(stderr, "lanefire: %s\n", error.c_str());
      return 1;
    }
    std::fprintf(stderr, "lanefire: no display could be opened; running headless\n");
    windowed = false;
  }
  if (!windowed && !options.screenshotPath.empty()) {
    std::fprintf(stderr, "lanefire: --screenshot needs a window (try SDL_VIDEODRIVER=offscreen)\n");
    return 2;
  }
  if (WantsAudio(windowed, options)) session.OpenAudio(*load.content);
  return DesktopRun(options, session).Run(*load.content, windowed);
}

// What the command line asks a run to read and write besides the data folder.
struct RunFiles {
  std::optional<InputScript> script;
  std::unique_ptr<EventTrace> trace;
  std::unique_ptr<RunReport> report;
};

// Every file the command line names, and the data folder, checked before anything touches the
// data folder: empty, or the one-line error of the first that cannot be used.
std::string OpenRunFiles(const Options& options, RunFiles& files) {
  std::string error;
  if (!options.inputPath.empty()) {
    InputScript loaded;
    if (!InputScript::Load(options.inputPath, loaded, error)) return error;
    files.script = std::move(loaded);
  }
  if (!options.tracePath.empty() && !(files.trace = EventTrace::Create(options.tracePath, error))) return error;
  if (!options.reportPath.empty() && !(files.report = RunReport::Create(options.reportPath, error))) return error;
  // A data folder that cannot hold the store would lose the whole session's progress at its end.
  if (!options.dataDir.empty() && !DataDirectory::Prepare(options.dataDir, error)) return error;
  return "";
}

}  // namespace

int RunGame(const Options& options) {
  Log::SetMinLevel(options.verbose ? Log::Level::Debug : Log::Level::Info);
  RegisterGameTypes();
  if (options.checkContent) return RunContentCheck(ContentFolder(options), stdout);

  RunFiles files;
  if (std::string error = OpenRunFiles(options, files); !error.empty()) {
    std::fprintf(stderr, "lanefire: %s\n", error.c_str());
    return 2;
  }
  SessionOptions session;
  session.edit = options.edit;
  session.dataDir = DataDirectory::Resolve(options.dataDir);
  session.sendReports = true;
  session.seed = options.seed;
  session.script = std::move(files.script);
  session.scriptPath = options.inputPath;
  session.bot = options.autoplay;
  session.report = files.report.get();
  session.contentFolder = ContentFolder(options);
  int code = 0;
  {
    GameSession game(std::move(session));
    // They hear the session's bus, the trace first, from its first broadcast on.
    if (files.trace) files.trace->Install();
    if (files.report) files.report->Install();
    code = PlaySession(options, game);
  }
  // A trace that was asked for and lost its lines (it said so when it happened) fails the run.
  if (files.trace && files.trace->Failed() && code == 0) code = 1;
  if (files.report && files.report->Failed() && code == 0) code = 1;
  return code;
}

}  // namespace lf
