/*
 * Collects what happens during a frame and writes it as CSV rows once the frame is over.
 * OnBroadcast only queues entries; AfterFrame reads the run state, adds the money and level
 * changes it finds by comparing with the previous frame, and then writes the queue in order. Rows
 * take their state columns from last_ and health_, so both must be up to date before the first row
 * goes out. After a failed write the bookkeeping goes on, but Row and Flush do nothing more.
 */
#include "app/report/RunReport.h"

#include <cerrno>
#include <cmath>
#include <cstring>

#include "engine/log/Log.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/store/Store.h"
#include "engine/time/Time.h"
#include "game/SceneLook.h"
#include "game/core/GameEvents.h"
#include "game/core/OutputFile.h"
#include "game/core/SaveKeys.h"
#include "game/core/VarSaver.h"

namespace lf {
namespace {

// Counted in frames: ten seconds when a frame lasts a sixtieth of a second.
constexpr uint64_t kSampleFrames = 600;
// Same order as State::levels, since one index serves both.
const char* const kUpgradeNames[3] = {"damage", "armor", "income"};

// The static_casts in OnBroadcast rely on this: each is made only after the ids matched.
template <class E>
bool Is(const GameEvent& evt) {
  return evt.ClassId() == E::StaticClassId();
}

// The object of the component `id` names; null once it is gone.
const GameObject* ObjectOfComponent(ObjectId id) {
  auto* component = dynamic_cast<Component*>(Object::Find(id));
  return component ? &component->gameObject() : nullptr;
}

// A field of the CSV: commas and quotes only in quoted text.
void AppendField(std::string& out, const std::string& text) {
  // Quotes inside quoted text are doubled: a,"b" comes out as "a,""b""".
  if (text.find_first_of(",\"\n") == std::string::npos) {
    out += text;
    return;
  }
  out += '"';
  for (char c : text) {
    if (c == '"') out += '"';
    out += c;
  }
  out += '"';
}

}  // namespace

std::unique_ptr<RunReport> RunReport::Create(const std::string& path, std::string& error) {
  std::FILE* file = OutputFile::Open(path, "report", error);
  if (!file) return nullptr;
  // From here the report owns the file and its destructor closes it.
  std::unique_ptr<RunReport> report(new RunReport(file));
  if (std::fprintf(file, "%s\n", kHeader) < 0) report->failed_ = true;
  return report;
}

RunReport::~RunReport() {
  // observing_ is declared before pending_ and cause_, so left to itself it would be destroyed
  // after them; disconnecting first keeps a broadcast from reaching members already gone.
  observing_.Disconnect();
  std::fclose(file_);
}

void RunReport::Install() { observing_ = EventManager::AddObserver(*this); }

void RunReport::OnBroadcast(const GameEvent& evt) {
  // A spawn is queued with a null event and the enemy's id; AfterFrame chooses between "spawn" and
  // "boss" and reads the health then.
  if (Is<EnemySpawnedEvent>(evt)) {
    const auto& spawned = static_cast<const EnemySpawnedEvent&>(evt);
    if (const GameObject* enemy = ObjectOfComponent(spawned.EnemyController.Id()))
      pending_.push_back({nullptr, 0, enemy->Name(), enemy->Id()});
  } else if (Is<EnemyKilledEvent>(evt)) {
    const auto& killed = static_cast<const EnemyKilledEvent&>(evt);
    const GameObject* enemy = SceneLook::EnemyOf(killed.Transform.Get());
    pending_.push_back({"kill", killed.Cost, enemy ? enemy->Name() : "", {}});
  } else if (Is<BossDeathEvent>(evt)) {
    pending_.push_back({"boss_death", 0, "", {}});
  } else if (Is<PlayerCheckpointCrossEvent>(evt)) {
    pending_.push_back({"checkpoint", 0, "", {}});
  } else if (Is<PlayerTakeDamageEvent>(evt)) {
    shotSinceCheck_ = true;
    // Kept for a GameOverEvent later in the same frame, which then blames this shot without
    // searching again.
    lastHit_ = cause_.Blame(DeathCause::Kind::Shot);
    lastHitFrame_ = Time::FrameCount();
    // Seconds become whole milliseconds: 0.25 is written as 250.
    pending_.push_back({"hit", std::lround(1000.0f * lastHit_.secondsInView), lastHit_.what.empty() ? "?" : lastHit_.what, {}});
  } else if (Is<GameOverEvent>(evt)) {
    pending_.push_back({"death", 0, "", {}});
    // The frame's hit, if one came before; else the run ran into something.
    bool hit = lastHitFrame_ == Time::FrameCount();
    DeathCause::Verdict verdict = hit ? lastHit_ : cause_.Blame(DeathCause::Kind::Zone);
    pending_.push_back({"cause", std::lround(1000.0f * verdict.secondsInView), verdict.what.empty() ? "?" : verdict.what, {}});
  }
}

// While the economy object cannot be found, out stays at zeros with known false, and AfterFrame
// compares nothing; health is read either way.
void RunReport::ReadState(State& out, int& health) {
  out = State{};
  const RunState& run = VarSaver::Run();
  if (Object::Find(run.economy)) {
    out.money = run.money;
    out.levels[0] = run.damageLevel;
    out.levels[1] = run.armorLevel;
    out.levels[2] = run.incomeLevel;
    out.known = true;
    if (run.economy != economy_) {
      // Index 0 means no economy was seen yet, so the first scene is not reported as a restart.
      bool restart = economy_.index != 0;
      economy_ = run.economy;
      // Put at the front so that its row precedes everything else queued in this frame.
      if (restart) pending_.insert(pending_.begin(), {"restart", 0, "", {}});
      last_ = out;  // a reload reads money back from the store: neither earned nor spent
      gameOver_ = false;
    }
  }
  health = run.health;
}

void RunReport::AfterFrame(Scene& scene) {
  State now;
  ReadState(now, health_);
  uint64_t frame = Time::FrameCount();
  if (!started_) {
    started_ = true;
    last_ = now;
    Row("start", 0, "");
  }
  // Weapon level 1 to 3 within one frame gives two upgrade rows, 2 and 3. Money is a net figure:
  // 50 earned and 30 spent in the same frame give a single earn of 20.
  if (now.known && last_.known && !gameOver_) {
    // Counted wide: a level at the largest int (a stored one, say) has no next int.
    for (int i = 0; i < 3; ++i)
      for (long long level = last_.levels[i] + 1LL; level <= now.levels[i]; ++level)
        pending_.push_back({"upgrade", level, kUpgradeNames[i], {}});
    long long diff = static_cast<long long>(now.money) - last_.money;
    if (diff > 0) pending_.push_back({"earn", diff, "", {}});
    if (diff < 0) pending_.push_back({"spend", -diff, "", {}});
  }
  // Must follow the comparison, which needs the old values, and precede the rows, which print
  // last_.
  last_ = now;
  for (Pending& p : pending_) {
    if (!p.event) {
      // A spawn: the enemy's health is set inside its announcement, after the bus saw it.
      auto* object = dynamic_cast<GameObject*>(Object::Find(p.enemy));
      bool boss = object && SceneLook::KindOf(*object) == SceneLook::Kind::Boss;
      Row(boss ? "boss" : "spawn", object ? SceneLook::FullHealthOf(*object) : 0, p.where);
    } else if (std::strcmp(p.event, "hit") == 0) {
      Row("hit", p.value, SceneLook::RoadChunkUnderPlayer(scene) + ": " + p.where);
    } else if (std::strcmp(p.event, "death") == 0) {
      // Stops the money and level comparison from the next frame on, until ReadState meets a new
      // economy.
      gameOver_ = true;
      // Health left over, or no hit since the flag was last cleared, means a zone; health 0 after
      // a hit means a shot.
      Row("death", health_, SceneLook::RoadChunkUnderPlayer(scene) + (health_ > 0 || !shotSinceCheck_ ? ": zone" : ": shot"));
    } else {
      Row(p.event, p.value, p.where);
    }
  }
  if (!pending_.empty()) Flush();  // readable while the run goes on, and after a crash
  pending_.clear();
  // A hit stays remembered across frames until a game over has been written.
  shotSinceCheck_ = shotSinceCheck_ && !gameOver_;
  // Comes at the frame's end, so a Blame during the next frame's broadcasts judges by views up to
  // this frame.
  cause_.Watch(scene);
  // The first sample falls at frame 600 or later. Its row comes after the flush above and may stay
  // buffered until a later one.
  if (frame >= lastSample_ + kSampleFrames) {
    lastSample_ = frame;
    Row("sample", 0, "");
  }
}

void RunReport::Finish(Scene& scene) {
  // Picks up events queued since the last frame's rows; money and levels already compared give no
  // second row.
  AfterFrame(scene);
  Row("end", 0, "");
  Flush();
}

void RunReport::Flush() {
  if (!failed_ && std::fflush(file_) != 0) Fail();
}

// Said once: a full disk would otherwise repeat it for every row.
void RunReport::Fail() {
  failed_ = true;
  Log::Error("RunReport: writing the report failed (%s); no further rows are written", std::strerror(errno));
}

void RunReport::Row(const char* event, long long value, const std::string& where) {
  if (failed_) return;
  line_.clear();
  char head[160];
  // Columns follow kHeader. Only the last one, where, can need quoting or run long, so it is
  // appended outside the fixed buffer. The level adds 1 as a long long, so the largest stored int
  // does not overflow.
  std::snprintf(head, sizeof head, "%llu,%.3f,%s,%lld,%d,%d,%d,%d,%d,%d,%d,%d,%d,%lld,",
                static_cast<unsigned long long>(Time::FrameCount()), Time::TimeSinceStart(), event,
                Store::GetInt(SaveKeys::PlayedLevels, 0) + 1LL, int{VarSaver::SectionNumber}, int{VarSaver::AmbienceNumber},
                last_.money, VarSaver::Run().gunDamage, last_.levels[0], last_.levels[1], last_.levels[2], health_,
                VarSaver::Run().maxHealth, value);
  line_ += head;
  AppendField(line_, where);
  line_ += '\n';
  // The write is buffered, so a full disk may show only in Flush.
  if (std::fwrite(line_.data(), 1, line_.size(), file_) != line_.size()) Fail();
}

}  // namespace lf
