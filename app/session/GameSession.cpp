/*
 * Owns the engine and the systems around it, and takes a run from start-up through loading and
 * frames to the final save. The constructor sets up a headless session; OpenWindow and OpenAudio
 * are optional. A window must be opened before the first Load, because that call hands the
 * renderer to the engine. Later loads only replace the scene. Frame lets the script and the bot
 * act, runs the engine and then lets the report write its rows; Finish ends the report and waits
 * for the store.
 */
#include "app/session/GameSession.h"

#include <SDL.h>

#include <utility>

#include "app/bot/Autoplayer.h"
#include "app/editor/Editor.h"
#include "app/report/RunReport.h"
#include "game/ui/UiWiring.h"
#include "app/session/ScriptPlayer.h"
#include "engine/audio/Audio.h"
#include "engine/audio/MusicTrack.h"
#include "engine/audio/SoundRecipe.h"
#include "engine/content/ContentLoader.h"
#include "engine/content/SceneRecipe.h"
#include "engine/input/Screen.h"
#include "engine/math/Random.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/render/Renderer.h"
#include "engine/services/AnalyticsClient.h"
#include "engine/services/PublisherClient.h"
#include "engine/services/ReportTransport.h"
#include "engine/store/Store.h"
#include "engine/time/Time.h"
#include "engine/ui/Sprite.h"
#include "game/core/SaveKeys.h"

namespace lf {
namespace {

// Renders every sound or tune of the content now, so that no first shot waits for samples.
template <class T>
void PrepareAll(const ContentSet& content) {
  // Content without any asset of this kind has no table, which is no error.
  auto table = content.assets.find(AssetKind<T>::name);
  if (table == content.assets.end()) return;
  for (const auto& [name, asset] : table->second)
    if (auto* typed = dynamic_cast<const T*>(asset.get())) Audio::Prepare(*typed);
}

}  // namespace

GameSession::GameSession(SessionOptions options) : options_(std::move(options)), runtime_(std::make_unique<Runtime>()) {
  // Seeded before the systems are built, so whatever they draw follows from the seed.
  if (options_.seed) Random::Seed(*options_.seed);
  // With no data folder, neither the store, the transport nor the clients are opened here. An
  // in-memory store skips only Store::Open; the others still use the folder.
  if (!options_.dataDir.empty()) {
    if (!options_.storeInMemory) Store::Open(options_.dataDir);
    if (options_.sendReports && options_.services) {
      ReportTransport::Open(options_.dataDir, *options_.services);
    } else if (options_.sendReports) {
      ReportTransport::Open(options_.dataDir);
    }
    AnalyticsClient::Open(options_.dataDir);
    PublisherClient::Open(options_.dataDir);
  }
  // Headless until OpenWindow has fully succeeded and switches the mode.
  input_ = std::make_unique<Input>(Input::Mode::Headless);
  ui_ = std::make_unique<UiSystem>();
  physics_ = std::make_unique<PhysicsWorld>();
  engine_ = std::make_unique<Engine>();
}

GameSession::~GameSession() {
  // The scene goes first, while the systems its objects may use still exist. The interface then
  // gives back its GPU resources before the renderer shuts down, and the window closes last
  // because the renderer was built on it.
  engine_->scene().Unload();
  if (renderer_) {
    engine_->RemoveSystem(renderer_.get());
    ui_->ReleaseGpuResources();
    renderer_->Shutdown();
  }
  window_.Close();
  // The members go in reverse order, the runtime last: with it go the service clients, the
  // transport and the store, newest first.
}

bool GameSession::OpenWindow(const WindowOptions& window, std::string& error) {
  if (!window_.Open(window)) {
    error = "no display could be opened";
    return false;
  }
  renderer_ = std::make_unique<Renderer>(window_, RendererOptions{4, options_.contentFolder});
  if (!renderer_->Init()) {
    // Load, Frame and the destructor test this pointer, so after a failed start it must be null
    // for them to go on without drawing.
    renderer_.reset();
    error = "the renderer could not start";
    return false;
  }
  window_.onExposed = [this] { renderer_->ShowLastFrame(); };
  // Losing the focus, a hidden page or going to the background may be the last moment the game
  // gets; the player is not playing then, so the writes waiting for the disk are waited for.
  window_.onPause = [] {
    Store::Save();
    Store::Flush();
    // There may be no transport, as when the session does not send reports.
    if (ReportTransport* transport = ReportTransport::Instance()) transport->SendNow();
    Audio::Pause();
  };
  window_.onResume = [] { Audio::Resume(); };
  ui_->LoadFonts();
  input_->SetMode(Input::Mode::Window);
  return true;
}

bool GameSession::OpenAudio(const ContentSet& content) {
  // Without audio nothing is prepared; the caller learns it from the result.
  if (!Audio::Open()) return false;
  PrepareAll<SoundRecipe>(content);
  PrepareAll<MusicTrack>(content);
  return true;
}

// Runs once, before the first scene loads, so its objects start with the layers, screen size and
// edit mode already set.
void GameSession::AddSystems(const ContentSet& content) {
  Sprite::SetFileRoot(options_.contentFolder);
  physics_->SetLayers(PhysicsLayers::FromTable(content.layerNames, content.layerMatrix));
  ui_->SetScreenSize(Vec2(static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height())));
  ui_->SetPointerSource(PrimaryPointerSource());
  ui_->SetKeySource(PanelKeySource());
  ui_->SetWorldToScreen(MainCameraProjection(engine_->scene()));
  engine_->AddSystem(input_.get());
  engine_->AddSystem(ui_.get());
  engine_->AddSystem(physics_.get());
  engine_->scene().SetEditMode(options_.edit);
  systemsAdded_ = true;
}

std::string GameSession::Load(const ContentSet& content) {
  // Read before AddSystems, which sets the flag.
  const bool first = !systemsAdded_;
  if (first) AddSystems(content);
  engine_->scene().Load(MakeSceneRecipe(content));
  // A reload stops here; going on would add the listener, overlays and renderer a second time.
  if (!first) return "";

  if (options_.script) {
    // Checked against the loaded scene, so it has to follow Load. An error returns before the bot
    // and the renderer are set up.
    std::string error =
        ScriptPlayer::UnknownClickTarget(*options_.script, engine_->scene(), content, options_.scriptPath);
    if (!error.empty()) return error;
    // The script is moved out, so the option is reset rather than left holding an emptied one.
    scriptPlayer_ = std::make_unique<ScriptPlayer>(std::move(*options_.script), *input_, *ui_);
    options_.script.reset();
  }
  if (options_.bot) {
    // Where the player left off: the bot remembers its level and section like a person would.
    Autoplayer::Start start{Store::GetInt(SaveKeys::PlayedLevels, 0), Store::GetInt(SaveKeys::SectionNumber, 0)};
    // Sections run from 0 to 2; a stored 7 starts the bot at 0, while the level is taken as
    // stored.
    if (start.section < 0 || start.section > 2) start.section = 0;
    StartBot(options_.botLines, start);
  }
  if (renderer_) {
    input_->AddEventListener([this](const SDL_Event& e) { window_.HandleEvent(e); });
    renderer_->AddOverlay([this](Scene& s) { ui_->Draw(s); });
    if (options_.edit) {
      editor_ = std::make_unique<Editor>(engine_->scene(), content, options_.contentFolder);
      renderer_->AddOverlay([this](Scene&) { editor_->Draw(); });
    }
    // Added last, after input, interface and physics, with its overlays already in place.
    engine_->AddSystem(renderer_.get());
  }
  return "";
}

void GameSession::Unload() { engine_->scene().Unload(); }

void GameSession::Frame(float dt, bool render) {
  // Read again each frame, as the screen size can change between frames.
  ui_->SetScreenSize(Vec2(static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height())));
  // Script and bot are told the number of the frame about to run: with the count at 9 they prepare
  // frame 10.
  if (scriptPlayer_) scriptPlayer_->BeforeFrame(Time::FrameCount() + 1);
  if (bot_) bot_->BeforeFrame(engine_->scene(), Time::FrameCount() + 1);
  // Asking to render has no effect without a renderer.
  engine_->Frame(dt, render && renderer_);
  if (options_.report) options_.report->AfterFrame(engine_->scene());
}

// Replaces any earlier bot, so a reference returned before is no longer valid.
Autoplayer& GameSession::StartBot(std::FILE* lines, Autoplayer::Start start) {
  bot_ = std::make_unique<Autoplayer>(*input_, *ui_, lines, start);
  return *bot_;
}

bool GameSession::Finish() {
  // Only the first call does the work and reports how the flush went; later ones return true at
  // once.
  if (finished_) return true;
  finished_ = true;
  // The last rows read the scene, so they are written before the engine quits.
  if (options_.report) options_.report->Finish(engine_->scene());
  engine_->Quit();
  Audio::Close();
  // Saves whatever is pending, as at application quit, and waits for every write to the disk.
  Store::Save();
  return Store::Flush();
}

}  // namespace lf
