// lanefire in a browser: the page's options from its query, the saves in the browser's storage
// (IndexedDB through emscripten's IDBFS, mounted at /data), the content packed with the page at
// /content, and the session's one frame function driven by the browser's animation frames.
//
// The storage is read before anything else (FS.syncfs is asynchronous), so main only mounts it,
// then fetches the services' settings (services.json beside the page; none: no reporting); the
// game starts from that fetch's end. The storage is written back after every save of the store,
// at most once a second while the report outbox changes, and when the page is hidden or closed
// (the page's script does the latter). The reports go out from the frame, by the browser's fetch.
#include <emscripten.h>
#include <emscripten/html5.h>

#include <cstdio>
#include <memory>
#include <optional>
#include <string>

#include "app/session/GameSession.h"
#include "app/web/PageQuery.h"
#include "engine/audio/Audio.h"
#include "engine/content/ContentLoader.h"
#include "engine/input/Input.h"
#include "engine/log/Log.h"
#include "engine/render/FrameHold.h"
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

struct WebGame {
  PageQuery page;
  ContentLoad content;
  std::unique_ptr<GameSession> session;
  ConsoleTrace trace;
  Connection tracing;
  bool audioOpened = false;
  double lastFrameMs = 0.0;
  double holdUntilMs = 0.0;
  std::optional<ServiceSettings> services;
  bool outboxChanged = false;
  double lastOutboxFlushMs = 0.0;
};

WebGame* g_game = nullptr;

void FlushStorage() {
  EM_ASM({
    FS.syncfs(false, function(err) {
      if (err) console.warn("lanefire: the browser's storage could not be written: " + err);
    });
  });
}

// Real seconds since the last frame, at most the window's longest step, or the page's fixed one.
float FrameSeconds(WebGame& game, double nowMs) {
  const double seconds = (nowMs - game.lastFrameMs) / 1000.0;
  game.lastFrameMs = nowMs;
  if (game.page.dt) return *game.page.dt;
  return seconds > Window::kMaxFrameSeconds ? Window::kMaxFrameSeconds : static_cast<float>(seconds);
}

// The game's own time of the last frame (the frame function, with the GPU's work only queued),
// for the page's figures: Module.lanefireFrameMs, and the most over the page's life.
void PublishFrameTime(double ms) {
  EM_ASM({
    Module.lanefireFrameMs = $0;
    Module.lanefireFrameMsMax = Math.max(Module.lanefireFrameMsMax || 0, $0);
    Module.lanefireFrames = (Module.lanefireFrames || 0) + 1;
  }, ms);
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

void Frame() {
  WebGame& game = *g_game;
  const double now = emscripten_get_now();
  SendReports(game, now);
  // A hit-stop holds the picture: no frame runs until it ends, and the held time never
  // reaches the game.
  if (now < game.holdUntilMs) {
    game.lastFrameMs = now;
    return;
  }
  // Browsers keep sound off until a gesture: the first touch (or click) opens it.
  if (!game.audioOpened && Input::Primary().IsHeld()) {
    game.audioOpened = true;
    game.session->OpenAudio(*game.content.content);
  }
  if (game.session->window().Paused()) {
    game.lastFrameMs = now;
    return;
  }
  const float dt = FrameSeconds(game, now);
  const double began = emscripten_get_now();
  game.session->Frame(dt, true);
  PublishFrameTime(emscripten_get_now() - began);
  if (float hold = FrameHold::Take(); hold > 0.0f) game.holdUntilMs = emscripten_get_now() + hold * 1000.0;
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
  if (!game.session->OpenWindow(PageWindow(), error)) {
    std::fprintf(stderr, "lanefire: %s\n", error.c_str());
    return 1;
  }
  Window& window = game.session->window();
  // A hidden page or a lost focus pauses, as on the desktop; it may be the last moment the page
  // gets, so the progress is saved (and so written to the browser's storage) at once.
  window.onPause = [] {
    Store::Save();
    Store::Flush();
    if (ReportTransport* transport = ReportTransport::Instance()) transport->SendNow();
    Audio::Pause();
  };
  window.onResume = [] { Audio::Resume(); };
  if (error = game.session->Load(*game.content.content); !error.empty()) {
    std::fprintf(stderr, "lanefire: %s\n", error.c_str());
    return 1;
  }
  game.lastFrameMs = emscripten_get_now();
  emscripten_set_main_loop(Frame, 0, false);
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

int main() {
  lf::RegisterGameTypes();
  lf::g_game = new lf::WebGame;
  char* query = emscripten_run_script_string("location.search");
  lf::g_game->page = lf::PageQuery::Parse(query ? query : "");
  EM_ASM({
    FS.mkdir("/data");
    FS.mount(IDBFS, {}, "/data");
    FS.syncfs(true, function(err) {
      if (err) console.warn("lanefire: the browser's storage could not be read: " + err);
      fetch("services.json", {cache: "no-store"})
          .then(function(answer) { return answer.ok ? answer.text() : null; })
          .catch(function() { return null; })
          // A longer text is refused by the settings anyway; the cut keeps it off the stack.
          .then(function(text) {
            Module.ccall("lanefire_start", null, ["string"], [text === null ? null : text.slice(0, 65537)]);
          });
    });
  });
  return 0;
}
