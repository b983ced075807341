#include "app/bot/Autoplayer.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/input/Input.h"
#include "engine/input/Screen.h"
#include "engine/math/Saturating.h"
#include "engine/time/Time.h"
#include "engine/ui/UiSystem.h"

namespace lf {
namespace {

// About what a person takes to read a panel before pressing its button.
constexpr int kLookFrames = 30;
// A world standing still this long (with nothing to press) asks for a tap: the tutorial.
constexpr int kStillFrames = 30;
constexpr int kPlayFrames = 60;
// The checkpoint's purchase waits for the money label to show the checkpoint's total.
constexpr int kUpgradeDelay = 10;
// A first guess of the drag needed per unit of strafe: a view's width moves the character
// about ten units. Learnt from the character's motion after that.
constexpr float kPixelsPerUnitGuess = 54.0f;

std::string Shown(const std::optional<int>& value) { return value ? std::to_string(*value) : "?"; }

// The section the game plays from a stored one: outside 0..2 it starts at 0, as the overlay does.
int PlayedSection(int stored) { return stored >= 0 && stored < 3 ? stored : 0; }

}  // namespace

Autoplayer::Autoplayer(Input& input, UiSystem& ui, std::FILE* out, Start start)
    : input_(input),
      ui_(ui),
      out_(out),
      level_(start.levelsPlayed),
      section_(PlayedSection(start.section)),
      checkpointLevel_(start.levelsPlayed),
      checkpointSection_(section_),
      pixelsPerUnit_(kPixelsPerUnitGuess) {}

int Autoplayer::Level() const { return AddSaturated(level_, 1); }

void Autoplayer::BeforeFrame(Scene& scene, uint64_t frame) {
  sight_.Look(scene, ui_, Time::DeltaTime());
  if (sight_.NewScene()) {
    // The restart: back to the last checkpoint.
    level_ = checkpointLevel_;
    section_ = checkpointSection_;
    played_ = gameOver_ = false;
    movingFrames_ = 0;
    panelFrames_ = stillFrames_ = 0;
    // The restart gives back the checkpoint's money and levels: spend it again, as at the
    // checkpoint (an armor level fills the armor up too).
    upgradeDue_ = kUpgradeDelay;
  }
  Count(frame);
  if (idleFrames_ > 0) {
    --idleFrames_;
    return;
  }
  if (TapPending()) return;
  if (HandlePanel(frame)) return;
  if (HandleStillWorld()) return;
  if (BuyUpgrade()) return;
  Drive();
}

void Autoplayer::Count(uint64_t frame) {
  // A second of road going by is play; the frame or two before the start panel stops time
  // is not.
  if (sight_.RoadSpeed() > 0.0f && ++movingFrames_ >= kPlayFrames) played_ = true;
  kills_ += sight_.Kills() + sight_.BossesKilled();
  if (gameOver_) return;
  for (int i = 0; i < sight_.CheckpointsPassed(); ++i) {
    level_ = SaturatingIncrement(level_);
    section_ = (section_ + 1) % 3;
    checkpointLevel_ = level_;
    checkpointSection_ = section_;
    ++checkpoints_;
    upgradeDue_ = kUpgradeDelay;
    PrintLine("checkpoint", frame);
  }
  for (int i = 0; i < sight_.BossesKilled(); ++i) {
    ++bossKills_;
    PrintLine("boss", frame);
  }
  // The lose panel says it; so does the character's health label going away.
  if (played_ && (sight_.PanelShowing() || sight_.PlayerDown())) {
    gameOver_ = true;
    ++gameOvers_;
    PrintLine("game-over", frame);
  }
}

void Autoplayer::PrintLine(const char* what, uint64_t frame) {
  if (!out_) return;
  std::optional<int> damage;
  for (const SceneSight::Upgrade& u : sight_.Upgrades())
    if (u.name == "damage") damage = u.level;
  std::fprintf(out_, "%s frame=%llu level=%d section=%d money=%s damage=%s health=%s kills=%d\n", what,
               static_cast<unsigned long long>(frame), Level(), section_, Shown(sight_.Money()).c_str(),
               Shown(damage).c_str(), sight_.PlayerDown() ? "0" : Shown(sight_.Health()).c_str(), kills_);
  std::fflush(out_);
}

// Start, lose and tutorial panels alike: look, then press the button (or anywhere, if it has
// none), and look again if the panel is still there.
bool Autoplayer::HandlePanel(uint64_t) {
  if (!sight_.PanelShowing()) {
    panelFrames_ = 0;
    return false;
  }
  if (holding_) {
    Release();
    return true;
  }
  if (++panelFrames_ < kLookFrames) return true;
  panelFrames_ = 0;
  const auto& buttons = sight_.PanelButtons();
  Tap(buttons.empty() ? FreeSpot() : buttons.front().centre);
  return true;
}

bool Autoplayer::HandleStillWorld() {
  if (gameOver_ || sight_.RoadSpeed() > 0.0f) {
    stillFrames_ = 0;
    return false;
  }
  if (++stillFrames_ < kStillFrames) return false;
  stillFrames_ = 0;
  Tap(FreeSpot());
  return true;
}

// One at a time, each after the labels show the last purchase, while the money lasts: armor
// first while the character wears less than its armor level gives (buying it fills the armor
// up), then the cheapest.
bool Autoplayer::BuyUpgrade() {
  if (upgradeDue_ == 0 || --upgradeDue_ > 0) return false;
  std::optional<int> money = sight_.Money();
  const SceneSight::Upgrade* cheapest = nullptr;
  const SceneSight::Upgrade* armor = nullptr;
  for (const SceneSight::Upgrade& u : sight_.Upgrades()) {
    if (!u.lit || !u.cost || !money || *u.cost > *money) continue;
    if (!cheapest || *u.cost < *cheapest->cost) cheapest = &u;
    if (u.name == "armor") armor = &u;
  }
  std::optional<int> health = sight_.Health();
  if (armor && armor->level && health && *health < *armor->level + 1) cheapest = armor;
  if (!cheapest) return false;
  Tap(cheapest->centre);
  upgradeDue_ = kUpgradeDelay;
  return TapPending();
}

void Autoplayer::Drive() {
  if (!sight_.HasPlayer()) return;
  Vec3 player = sight_.Player();
  // The character follows a drag one frame late: what the last frame's drag did shows now,
  // what this one's does shows next time. Each drag that moved it tells the drag's ratio; at
  // the edge of its band a step is dropped and tells nothing.
  float moved = player.x - lastPlayerX_;
  if (std::fabs(dragShown_) > 0.5f && std::fabs(moved) > 1e-3f && (moved > 0.0f) == (dragShown_ > 0.0f))
    pixelsPerUnit_ = std::clamp(0.8f * pixelsPerUnit_ + 0.2f * (dragShown_ / moved), 5.0f, 2000.0f);
  dragShown_ = lastDrag_;
  lastDrag_ = 0.0f;
  lastPlayerX_ = player.x;
  if (!holding_) {
    Press(FreeSpot());  // a fresh press moves nothing
    dragShown_ = 0.0f;
    return;
  }
  float target = chooser_.Choose(player, sight_.RoadSpeed(), sight_.Road());
  float error = target - (player.x + dragShown_ / pixelsPerUnit_);
  if (std::fabs(error) < 0.03f) return;
  float maxStep = chooser_.settings().strafeSpeed * Time::UnscaledDeltaTime() * pixelsPerUnit_;
  float dx = std::clamp(error * pixelsPerUnit_, -maxStep, maxStep);
  float x = pointer_.x + dx;
  float width = static_cast<float>(Screen::Width());
  if (x < 0.05f * width || x > 0.95f * width) {
    Release();  // out of room: lift the finger and take hold again in the middle
    return;
  }
  pointer_.x = x;
  input_.pointer().Inject({PointerAction::Move, pointer_});
  lastDrag_ = dx;
}

void Autoplayer::Press(Vec2 at) {
  pointer_ = at;
  input_.pointer().Inject({PointerAction::Down, at});
  holding_ = true;
}

void Autoplayer::Release() {
  input_.pointer().Inject({PointerAction::Up, pointer_});
  holding_ = false;
  idleFrames_ = 1;
}

void Autoplayer::Tap(Vec2 at) { tap_ = at; }

// A tap needs the finger up first; press and release then show over the next two frames.
bool Autoplayer::TapPending() {
  if (!tap_) return false;
  if (holding_) {
    Release();
    return true;
  }
  pointer_ = *tap_;
  input_.pointer().Inject({PointerAction::Down, pointer_});
  input_.pointer().Inject({PointerAction::Up, pointer_});
  tap_.reset();
  idleFrames_ = 2;
  return true;
}

// A point in the middle of the screen that no button covers, for drags and taps anywhere.
Vec2 Autoplayer::FreeSpot() const {
  float width = static_cast<float>(Screen::Width()), height = static_cast<float>(Screen::Height());
  for (float share = 0.5f; share < 0.9f; share += 0.05f) {
    Vec2 spot(0.5f * width, share * height);
    if (!ui_.ButtonAt(spot)) return spot;
  }
  return Vec2(0.5f * width, 0.5f * height);
}

}  // namespace lf
