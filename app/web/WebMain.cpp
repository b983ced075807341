// lanefire in a browser: the page's options from its query, the saves in the browser's storage
// (IndexedDB through emscripten's IDBFS, mounted at /data), the content packed with the page at
// /content, and the session's one frame function driven by the browser's animation frames (with
// ?headless=1, batches of undrawn frames back to back, as --headless).
//
// The storage is read before anything else (IndexedDB answers asynchronously), so main only asks
// the page's script to read it, then fetches the services' settings (services.json beside the
// page; none: no reporting); the game starts from that fetch's end. The storage is written back
// after every save of the store, at most once a second while the report outbox changes, and when
// the page is hidden or closed (the page's script asks for a save). The reports go out from the
// frame, by the browser's fetch.
#include <emscripten.h>
#include <emscripten/html5.h>

#include <imgui.h>
#include <malloc.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/cli/CommandLine.h"
#include "app/session/GameSession.h"
#include "app/web/PageQuery.h"
#include "engine/audio/Audio.h"
#include "engine/audio/MusicTrack.h"
#include "engine/audio/SoundRecipe.h"
#include "engine/content/ContentLoader.h"
#include "engine/content/ContentSet.h"
#include "engine/input/Input.h"
#include "engine/log/Log.h"
#include "engine/render/FrameHold.h"
#include "engine/render/Renderer.h"
#include "engine/render/Window.h"
#include "engine/services/ReportTransport.h"
#include "engine/services/ServiceSettings.h"
#include "engine/store/Store.h"
#include "engine/time/Time.h"
#include "game/GameTypes.h"
#include "game/core/EventManager.h"
#include "game/core/EventTrace.h"

namespace lf {
namespace {

constexpr const char* kDataDir = "/data";
constexpr const char* kContentDir = "/content";
// The outbox changes with every report and every answer: the storage is written at most this
// often for it.
constexpr double kOutboxFlushMs = 1000.0;

// ?trace=1: every broadcast as one console line, the JSON of --trace.
class ConsoleTrace final : public EventManager::Observer {
 public:
  void OnBroadcast(const GameEvent& evt) override {
    line_.clear();
    EventTrace::FormatLine(evt, Time::FrameCount(), line_);
    std::printf("%s\n", line_.c_str());
  }

 private:
  std::string line_;
};

// The content's sounds and tunes still to render once the first touch has opened the device.
// Rendering them all in that frame held the picture for about 0.3 s; a few per frame spread it
// out, and one the game plays before its turn renders when first needed, as on the desktop.
struct SoundsToRender {
  std::vector<const SoundRecipe*> sounds;
  std::vector<const MusicTrack*> tracks;
};

struct WebGame {
  PageQuery page;
  SoundsToRender soundsToRender;
  ContentLoad content;
  std::unique_ptr<GameSession> session;
  ConsoleTrace trace;
  Connection tracing;
  bool audioOpened = false;
  bool stopped = false;
  uint64_t framesRun = 0;
  double lastFrameMs = 0.0;
  double holdUntilMs = 0.0;
  // The last frame's own time and the most of the last kMostOverFrames, for F3.
  double ownMs = 0.0;
  double ownMsMostLast = 0.0;
  double ownMsMostNow = 0.0;
  std::optional<ServiceSettings> services;
  bool outboxChanged = false;
  double lastOutboxFlushMs = 0.0;
};

WebGame* g_game = nullptr;

// A headless page runs frames back to back for this long per animation frame, so the page
// still answers between batches.
constexpr double kHeadlessBatchMs = 12.0;

// F3's "the most" is over this many frames: the first frames' setup would stand there for good.
constexpr uint64_t kMostOverFrames = 60;

// The sounds' rendering may take this long per frame.
constexpr double kSoundBudgetMs = 4.0;

template <class T>
void CollectAssets(const ContentSet& content, std::vector<const T*>& out) {
  auto table = content.assets.find(AssetKind<T>::name);
  if (table == content.assets.end()) return;
  for (const auto& [name, asset] : table->second)
    if (auto* typed = dynamic_cast<const T*>(asset.get())) out.push_back(typed);
}

// Browsers keep sound off until a gesture: the first touch (or click) opens it.
void OpenAudio(WebGame& game) {
  game.audioOpened = true;
  if (!Audio::Open()) return;
  CollectAssets(*game.content.content, game.soundsToRender.sounds);
  CollectAssets(*game.content.content, game.soundsToRender.tracks);
}

// Renders sounds, then tunes, for up to kSoundBudgetMs (at least one).
void RenderSomeSounds(SoundsToRender& pending) {
  const double until = emscripten_get_now() + kSoundBudgetMs;
  do {
    if (!pending.sounds.empty()) {
      Audio::Prepare(*pending.sounds.back());
      pending.sounds.pop_back();
    } else if (!pending.tracks.empty()) {
      Audio::Prepare(*pending.tracks.back());
      pending.tracks.pop_back();
    } else {
      return;
    }
  } while (emscripten_get_now() < until);
}

// The page's script writes what changed in /data to IndexedDB in one transaction.
void FlushStorage() {
  EM_ASM({ Module.lanefireStorage.flush(); });
}

// Real seconds since the last frame, at most the window's longest step, or the page's fixed one.
float FrameSeconds(WebGame& game, double nowMs) {
  const double seconds = (nowMs - game.lastFrameMs) / 1000.0;
  game.lastFrameMs = nowMs;
  if (game.page.dt) return *game.page.dt;
  return seconds > Window::kMaxFrameSeconds ? Window::kMaxFrameSeconds : static_cast<float>(seconds);
}

// Milliseconds the page has spent inside WebGL calls that wait for the GPU (the page's script
// counts them): glGetError and most glGet* block until the GPU process has done all the work
// queued before, which in a software-rendering browser is the drawing itself.
double GpuWaitMs() {
  return EM_ASM_DOUBLE({ return Module.lanefireGpuWaitMs || 0; });
}

// The report transport's one step of the frame; its file changes reach the storage in time.
void SendReports(WebGame& game, double nowMs) {
  if (ReportTransport* transport = ReportTransport::Instance(); transport && transport->Step())
    game.outboxChanged = true;
  if (!game.outboxChanged || nowMs - game.lastOutboxFlushMs < kOutboxFlushMs) return;
  game.outboxChanged = false;
  game.lastOutboxFlushMs = nowMs;
  FlushStorage();
}

// The game's own time of the last frame (the frame function, less its waits for the GPU) and
// those waits, for the page's figures: Module.lanefireFrameMs, ...Max (since the load), ...Sum
// and lanefireFrames; a Module.lanefireFrameLog array, when a script sets one, gets each frame.
void PublishFrameTime(double ownMs, double waitMs) {
  EM_ASM({
    Module.lanefireFrameMs = $0;
    Module.lanefireFrameWaitMs = $1;
    Module.lanefireFrameMsMax = Math.max(Module.lanefireFrameMsMax || 0, $0);
    Module.lanefireFrameMsSum = (Module.lanefireFrameMsSum || 0) + $0;
    Module.lanefireFrames = (Module.lanefireFrames || 0) + 1;
    if (Module.lanefireFrameLog) Module.lanefireFrameLog.push($0);
  }, ownMs, waitMs);
}

// ?frames=N: after the last frame the run ends as on the desktop (quit hooks, the store saved).
void Stop(WebGame& game) {
  game.stopped = true;
  emscripten_cancel_main_loop();
  game.session->Finish();
  EM_ASM({ Module.lanefireStopped = true; });
}

void RunFrame(WebGame& game, float dt, bool render) {
  const double began = emscripten_get_now();
  const double waitedBefore = GpuWaitMs();
  game.session->Frame(dt, render);
  const double waited = GpuWaitMs() - waitedBefore;
  game.ownMs = emscripten_get_now() - began - waited;
  game.ownMsMostNow = std::max(game.ownMsMostNow, game.ownMs);
  if (game.framesRun % kMostOverFrames == 0) {
    game.ownMsMostLast = game.ownMsMostNow;
    game.ownMsMostNow = 0.0;
  }
  PublishFrameTime(game.ownMs, waited);
  ++game.framesRun;
  if (game.page.frames && game.framesRun >= *game.page.frames) Stop(game);
}

void DrawnFrame() {
  WebGame& game = *g_game;
  const double now = emscripten_get_now();
  SendReports(game, now);
  // A hit-stop holds the picture: no frame runs until it ends, and the held time never
  // reaches the game.
  if (now < game.holdUntilMs) {
    game.lastFrameMs = now;
    return;
  }
  if (!game.audioOpened && Input::Primary().IsHeld()) OpenAudio(game);
  RenderSomeSounds(game.soundsToRender);
  if (game.session->window().Paused()) {
    game.lastFrameMs = now;
    return;
  }
  RunFrame(game, FrameSeconds(game, now), true);
  if (float hold = FrameHold::Take(); hold > 0.0f) game.holdUntilMs = emscripten_get_now() + hold * 1000.0;
}

void HeadlessFrames() {
  WebGame& game = *g_game;
  const float dt = game.page.dt.value_or(Options::kHeadlessDt);
  const double until = emscripten_get_now() + kHeadlessBatchMs;
  while (!game.stopped && emscripten_get_now() < until) RunFrame(game, dt, false);
}

// F3: the game's own time per frame under the renderer's figures; in a browser the renderer's
// own time includes its waits for the GPU.
void DrawFrameTime(const WebGame& game) {
  if (!game.session->window().DebugOverlayVisible()) return;
  // Below the renderer's three lines.
  const float below = 8.0f + 3.0f * ImGui::GetTextLineHeightWithSpacing() + 2.0f * ImGui::GetStyle().WindowPadding.y;
  ImGui::SetNextWindowPos(ImVec2(8.0f, below + 4.0f));
  ImGui::SetNextWindowBgAlpha(0.6f);
  const ImGuiWindowFlags flags = ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_AlwaysAutoResize |
                                 ImGuiWindowFlags_NoInputs | ImGuiWindowFlags_NoFocusOnAppearing |
                                 ImGuiWindowFlags_NoNav;
  if (ImGui::Begin("##web_frame_time", nullptr, flags))
    ImGui::Text("game %.2f ms per frame (the most of %d: %.2f), without waiting for the GPU", game.ownMs,
                static_cast<int>(kMostOverFrames), game.ownMsMostLast);
  ImGui::End();
}

// The size the page gives the canvas, in CSS pixels (its script fits it to the viewport).
WindowOptions PageWindow() {
  WindowOptions window;
  window.width = EM_ASM_INT({ return Math.max(1, Math.round(Module.canvas.getBoundingClientRect().width)); });
  window.height = EM_ASM_INT({ return Math.max(1, Math.round(Module.canvas.getBoundingClientRect().height)); });
  window.minWidth = 1;
  window.minHeight = 1;
  window.keepPortrait = false;  // the page letterboxes at 9:16
  window.preferGles = true;     // WebGL 2
  return window;
}

int Start() {
  WebGame& game = *g_game;
  Log::SetMinLevel(game.page.verbose ? Log::Level::Debug : Log::Level::Info);
  for (const std::string& problem : game.page.problems) Log::Warning("%s", problem.c_str());

  game.content = LoadContent(kContentDir);
  if (!game.content.Ok()) {
    for (const Problem& p : game.content.problems) std::fprintf(stderr, "%s\n", p.Text().c_str());
    std::fprintf(stderr, "lanefire: the content has %zu problem(s); the game does not start\n",
                 game.content.problems.size());
    return 1;
  }
  SessionOptions options;
  options.dataDir = kDataDir;
  options.seed = game.page.seed;
  options.bot = game.page.autoplay;
  options.contentFolder = kContentDir;
  options.sendReports = game.services.has_value();
  options.services = std::move(game.services);
  game.session = std::make_unique<GameSession>(std::move(options));
  Store::SetOnSaved(FlushStorage);
  if (game.page.trace) game.tracing = EventManager::AddObserver(game.trace);

  std::string error;
  if (game.page.headless) {
    if (error = game.session->Load(*game.content.content); !error.empty()) {
      std::fprintf(stderr, "lanefire: %s\n", error.c_str());
      return 1;
    }
    emscripten_set_main_loop(HeadlessFrames, 0, false);
    return 0;
  }
  if (!game.session->OpenWindow(PageWindow(), error)) {
    std::fprintf(stderr, "lanefire: %s\n", error.c_str());
    return 1;
  }
  // A hidden page or a lost focus pauses, as on the desktop, and the session's pause saves at
  // once (the store's save hook writes it to the browser's storage).
  if (error = game.session->Load(*game.content.content); !error.empty()) {
    std::fprintf(stderr, "lanefire: %s\n", error.c_str());
    return 1;
  }
  game.session->renderer()->AddOverlay([&game](Scene&) { DrawFrameTime(game); });
  game.lastFrameMs = emscripten_get_now();
  emscripten_set_main_loop(DrawnFrame, 0, false);
  return 0;
}

}  // namespace
}  // namespace lf

// Called once IndexedDB has been read into /data and services.json was fetched: its text, or
// null when the page has none.
extern "C" EMSCRIPTEN_KEEPALIVE void lanefire_start(const char* services) {
  if (services != nullptr) {
    lf::g_game->services = lf::ServiceSettings::Parse(services);
  } else {
    std::printf("lanefire: no services.json beside the page; the reports stay on this device\n");
  }
  if (lf::Start() != 0) EM_ASM({ if (Module.onGameFailed) Module.onGameFailed(); });
}

// Called by the page's script when the page is hidden or being closed: it may be the last moment
// the page gets, and a hidden page runs no frame that would see the window's focus go.
extern "C" EMSCRIPTEN_KEEPALIVE void lanefire_page_hidden() {
  if (lf::g_game && lf::g_game->session && !lf::g_game->stopped) lf::Store::Save();
}

// The bytes malloc has handed out and not got back: the heap in use, which the wasm memory's
// size (it only grows) cannot show.
extern "C" EMSCRIPTEN_KEEPALIVE double lanefire_heap_bytes() { return static_cast<double>(mallinfo().uordblks); }

int main() {
  lf::RegisterGameTypes();
  lf::g_game = new lf::WebGame;
  char* query = emscripten_run_script_string("location.search");
  lf::g_game->page = lf::PageQuery::Parse(query ? query : "");
  EM_ASM({
    Module.lanefireStorage.read(UTF8ToString($0), function() {
      fetch("services.json", {cache: "no-store"})
          .then(function(answer) { return answer.ok ? answer.text() : null; })
          .catch(function() { return null; })
          // A longer text is refused by the settings anyway; the cut keeps it off the stack.
          .then(function(text) {
            Module.ccall("lanefire_start", null, ["string"], [text === null ? null : text.slice(0, 65537)]);
          });
    });
  }, lf::kDataDir);
  return 0;
}
