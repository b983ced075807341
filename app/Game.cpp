#include "app/Game.h"

#include <SDL.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "app/Autoplayer.h"
#include "app/Editor.h"
#include "app/InputScript.h"
#include "app/RunReport.h"
#include "app/UiWiring.h"
#include "engine/audio/Audio.h"
#include "engine/audio/MusicTrack.h"
#include "engine/audio/SoundRecipe.h"
#include "engine/content/ContentCheck.h"
#include "engine/content/ContentLoader.h"
#include "engine/content/ContentText.h"
#include "engine/content/SceneRecipe.h"
#include "engine/input/Input.h"
#include "engine/input/Screen.h"
#include "engine/log/Log.h"
#include "engine/math/Random.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"
#include "engine/render/FrameHold.h"
#include "engine/render/Renderer.h"
#include "engine/render/Window.h"
#include "engine/scene/Engine.h"
#include "engine/services/AnalyticsClient.h"
#include "engine/services/PublisherClient.h"
#include "engine/services/ReportTransport.h"
#include "engine/store/DataDirectory.h"
#include "engine/store/Store.h"
#include "engine/time/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/UiSystem.h"
#include "game/GameTypes.h"
#include "game/core/EventTrace.h"
#include "game/core/SaveKeys.h"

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

// Renders every sound or tune of the content now, so that no first shot waits for samples.
template <class T>
void PrepareAll(const ContentSet& content) {
  auto table = content.assets.find(AssetKind<T>::name);
  if (table == content.assets.end()) return;
  for (const auto& [name, asset] : table->second)
    if (auto* typed = dynamic_cast<const T*>(asset.get())) Audio::Prepare(*typed);
}

std::string ContentFolder(const Options& options) {
  if (!options.contentDir.empty()) return options.contentDir;
  // Run from the repository, or from anywhere with the build's own source tree.
  if (std::filesystem::is_directory("content")) return "content";
  return LANEFIRE_DEFAULT_CONTENT;
}

// Feeds the script's actions of each frame to the pointer and the UI, just before that frame.
class ScriptPlayer {
 public:
  ScriptPlayer(InputScript script, Input& input, UiSystem& ui) : script_(std::move(script)), input_(input), ui_(ui) {}

  void BeforeFrame(uint64_t frame) {
    while (next_ < script_.actions.size() && script_.actions[next_].frame <= frame) {
      const ScriptAction& a = script_.actions[next_++];
      switch (a.kind) {
        case ScriptAction::Kind::Down: input_.pointer().Inject({PointerAction::Down, a.position}); break;
        case ScriptAction::Kind::Move: input_.pointer().Inject({PointerAction::Move, a.position}); break;
        case ScriptAction::Kind::Up: input_.pointer().Inject({PointerAction::Up, a.position}); break;
        case ScriptAction::Kind::Click: ui_.RequestClick(a.target); break;  // in the frame's input step
      }
    }
  }

 private:
  InputScript script_;
  Input& input_;
  UiSystem& ui_;
  size_t next_ = 0;
};

bool HasButtonNamed(const GameObject& object, std::string_view name) {
  if (object.Name() == name && object.GetComponent<Button>()) return true;
  for (size_t i = 0; i < object.ChildCount(); ++i)
    if (HasButtonNamed(*object.Child(i), name)) return true;
  return false;
}

// A click names a button of the loaded scene (by name or path, as UiSystem::ClickByName finds
// it) or of a template, whose copies may appear later. Empty when every click does; else the
// one-line error for the first that does not.
std::string UnknownClickTarget(const InputScript& script, const Scene& scene, const ContentSet& content,
                               const std::string& scriptPath) {
  for (const ScriptAction& action : script.actions) {
    if (action.kind != ScriptAction::Kind::Click) continue;
    const std::string& target = action.target;
    std::string_view name = std::string_view(target).substr(target.rfind('/') + 1);
    bool known = false;
    if (target.find('/') != std::string::npos) {
      const GameObject* found = scene.Find(target);
      known = found && found->GetComponent<Button>();
    } else {
      for (size_t i = 0; i < scene.RootCount() && !known; ++i) known = HasButtonNamed(*scene.Root(i), name);
    }
    for (auto it = content.templates.begin(); it != content.templates.end() && !known; ++it)
      known = HasButtonNamed(*it->second, name);
    if (!known)
      return scriptPath + ": line " + std::to_string(action.line) + ": no button " + Quoted(target) +
             " in the scene or its templates";
  }
  return "";
}

// Everything one run needs, in the order it is built; torn down in reverse.
class Session {
 public:
  Session(const Options& options, std::optional<InputScript> script, RunReport* report)
      : options_(options), script_(std::move(script)), report_(report) {}

  int Run() {
    std::string folder = ContentFolder(options_);
    ContentLoad load = LoadContent(folder);
    if (!load.Ok()) {
      for (const Problem& p : load.problems) std::fprintf(stderr, "%s\n", p.Text().c_str());
      std::fprintf(stderr, "lanefire: the content in %s has %zu problem(s); the game does not start\n",
                   folder.c_str(), load.problems.size());
      return 1;
    }
    content_ = std::move(load.content);
    Sprite::SetFileRoot(folder);

    bool windowed = !options_.headless;
    if (windowed && !options_.edit && !HasDisplay()) {
      std::fprintf(stderr, "lanefire: no display found; running headless\n");
      windowed = false;
    } else if (windowed && !window_.Open(options_.edit ? Editor::WindowSettings() : WindowOptions{})) {
      if (options_.edit) {
        std::fprintf(stderr, "lanefire: --edit needs a display (or SDL_VIDEODRIVER=offscreen)\n");
        return 1;
      }
      std::fprintf(stderr, "lanefire: no display could be opened; running headless\n");
      windowed = false;
    }
    if (!windowed && !options_.screenshotPath.empty()) {
      std::fprintf(stderr, "lanefire: --screenshot needs a window (try SDL_VIDEODRIVER=offscreen)\n");
      return 2;
    }
    if (WantsAudio(windowed, options_) && Audio::Open()) {
      PrepareAll<SoundRecipe>(*content_);
      PrepareAll<MusicTrack>(*content_);
    }
    return windowed ? RunWindowed(folder) : RunHeadless();
  }

 private:
  // False, having said why, when the script clicks a button the content does not have.
  bool BuildEngine(bool windowed) {
    input_ = std::make_unique<Input>(windowed ? Input::Mode::Window : Input::Mode::Headless);
    physics_.SetLayers(PhysicsLayers::FromTable(content_->layerNames, content_->layerMatrix));
    ui_.SetPointerSource(PrimaryPointerSource());
    ui_.SetKeySource(PanelKeySource());
    ui_.SetWorldToScreen(MainCameraProjection(engine_.scene()));
    engine_.AddSystem(input_.get());
    engine_.AddSystem(&ui_);
    engine_.AddSystem(&physics_);
    engine_.scene().SetEditMode(options_.edit);
    engine_.scene().Load(MakeSceneRecipe(*content_));
    if (script_) {
      std::string error = UnknownClickTarget(*script_, engine_.scene(), *content_, options_.inputPath);
      if (!error.empty()) {
        std::fprintf(stderr, "lanefire: %s\n", error.c_str());
        return false;
      }
      player_ = std::make_unique<ScriptPlayer>(std::move(*script_), *input_, ui_);
    }
    if (options_.autoplay) {
      // Where the player left off: the bot remembers its level and section like a person would.
      Autoplayer::Start start{Store::GetInt(SaveKeys::PlayedLevels, 0), Store::GetInt(SaveKeys::SectionNumber, 0)};
      if (start.section < 0 || start.section > 2) start.section = 0;
      bot_ = std::make_unique<Autoplayer>(*input_, ui_, stdout, start);
    }
    return true;
  }

  void BeforeFrame() {
    ui_.SetScreenSize(Vec2(static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height())));
    if (player_) player_->BeforeFrame(Time::FrameCount() + 1);
    if (bot_) bot_->BeforeFrame(engine_.scene(), Time::FrameCount() + 1);
  }

  void AfterFrame() {
    if (report_) report_->AfterFrame(engine_.scene());
  }

  int RunHeadless() {
    if (!BuildEngine(false)) return 2;
    uint64_t frames = options_.frames.value_or(UINT64_MAX);
    std::signal(SIGINT, RequestStop);
    std::signal(SIGTERM, RequestStop);
    for (uint64_t i = 0; i < frames && !g_stopRequested; ++i) {
      BeforeFrame();
      engine_.Frame(options_.dt.value_or(Options::kHeadlessDt));
      AfterFrame();
    }
    return Finish();
  }

  int RunWindowed(const std::string& folder) {
    renderer_ = std::make_unique<Renderer>(window_, RendererOptions{4, folder});
    if (!renderer_->Init()) {
      std::fprintf(stderr, "lanefire: the renderer could not start\n");
      return 1;
    }
    ui_.SetGlLoader(SDL_GL_GetProcAddress);
    ui_.LoadFonts();
    input_ = nullptr;
    if (!BuildEngine(true)) return 2;
    input_->AddEventListener([this](const SDL_Event& e) { window_.HandleEvent(e); });
    renderer_->AddOverlay([this](Scene& s) { ui_.Draw(s); });
    if (options_.edit) {
      editor_ = std::make_unique<Editor>(engine_.scene(), *content_, folder);
      renderer_->AddOverlay([this](Scene&) { editor_->Draw(); });
    }
    engine_.AddSystem(renderer_.get());
    // Losing focus or going to the background may be the last moment the app gets.
    window_.onPause = [] {
      Store::Save();
      Audio::Pause();
    };
    window_.onResume = [] { Audio::Resume(); };

    uint64_t frames = options_.frames.value_or(UINT64_MAX);
    window_.ResetFrameClock();
    for (uint64_t i = 0; i < frames && !window_.QuitRequested();) {
      if (window_.Paused()) {
        window_.WaitWhilePaused();
        continue;
      }
      BeforeFrame();
      // A fixed step makes the same frame the same picture, so screenshots can be compared.
      engine_.Frame(options_.dt ? *options_.dt : window_.TakeFrameSeconds(), true);
      AfterFrame();
      ++i;
      HoldPicture();
    }
    int code = 0;
    if (!options_.screenshotPath.empty() && !renderer_->SaveScreenshot(options_.screenshotPath)) {
      std::fprintf(stderr, "lanefire: could not write the screenshot %s\n", options_.screenshotPath.c_str());
      code = 1;
    }
    int finish = Finish();
    ui_.ReleaseGpuResources();
    renderer_->Shutdown();
    window_.Close();
    return code ? code : finish;
  }

  // A hit-stop: the frame just shown stays up, and the wait never reaches the game's clock.
  void HoldPicture() {
    float seconds = FrameHold::Take();
    if (seconds <= 0.0f) return;
    SDL_Delay(static_cast<Uint32>(seconds * 1000.0f));
    window_.ResetFrameClock();
  }

  int Finish() {
    if (report_) report_->Finish(engine_.scene());
    engine_.Quit();
    Audio::Close();
    // Flushes whatever is pending, as at application quit; a run that loses progress says so.
    if (!Store::Save()) {
      std::fprintf(stderr, "lanefire: the progress could not be saved\n");
      return 1;
    }
    return 0;
  }

  const Options& options_;
  std::unique_ptr<ContentSet> content_;
  std::optional<InputScript> script_;
  Window window_;
  std::unique_ptr<Renderer> renderer_;
  std::unique_ptr<Input> input_;
  UiSystem ui_;
  PhysicsWorld physics_;
  std::unique_ptr<ScriptPlayer> player_;
  RunReport* report_;
  std::unique_ptr<Autoplayer> bot_;
  std::unique_ptr<Editor> editor_;
  Engine engine_;  // last: its scene is torn down first
};

}  // namespace

int RunGame(const Options& options) {
  RegisterGameTypes();
  if (options.checkContent) return RunContentCheck(ContentFolder(options), stdout);

  // Files named on the command line are checked before anything touches the data folder.
  std::optional<InputScript> script;
  if (!options.inputPath.empty()) {
    InputScript loaded;
    std::string error;
    if (!InputScript::Load(options.inputPath, loaded, error)) {
      std::fprintf(stderr, "lanefire: %s\n", error.c_str());
      return 2;
    }
    script = std::move(loaded);
  }
  std::unique_ptr<EventTrace> trace;
  if (!options.tracePath.empty()) {
    std::string error;
    trace = EventTrace::Start(options.tracePath, error);
    if (!trace) {
      std::fprintf(stderr, "lanefire: %s\n", error.c_str());
      return 2;
    }
  }

  std::unique_ptr<RunReport> report;
  if (!options.reportPath.empty()) {
    std::string error;
    report = RunReport::Create(options.reportPath, error);
    if (!report) {
      std::fprintf(stderr, "lanefire: %s\n", error.c_str());
      return 2;
    }
    report->Install();
  }

  // A data folder that cannot hold the store would lose the whole session's progress at its end.
  if (!options.dataDir.empty()) {
    std::string error;
    if (!DataDirectory::Prepare(options.dataDir, error)) {
      std::fprintf(stderr, "lanefire: %s\n", error.c_str());
      return 2;
    }
  }

  if (options.seed) Random::Seed(*options.seed);
  const std::filesystem::path dataDirectory = DataDirectory::Resolve(options.dataDir);
  Store::Open(dataDirectory);
  ReportTransport::Open(dataDirectory);
  AnalyticsClient::Open(dataDirectory);
  PublisherClient::Open(dataDirectory);
  Session session(options, std::move(script), report.get());
  int code = session.Run();
  PublisherClient::Close();
  AnalyticsClient::Close();
  ReportTransport::Close();
  Store::Close();
  // A trace that was asked for and lost its lines (it said so when it happened) fails the run.
  if (trace && trace->Failed() && code == 0) code = 1;
  if (report && report->Failed() && code == 0) code = 1;
  return code;
}

}  // namespace lf
