/*
 * Records a run as CSV rows: what happened, with the player's level, money, upgrades and health
 * beside it. Broadcasts are only queued in pending_; AfterFrame then reads the scene, adds rows
 * for money and upgrade changes, and writes the queue out. Create opens the file, Install starts
 * the listening, AfterFrame follows each frame and Finish closes the run with a last row. A write
 * failure sets failed_, which stops further rows.
 */
#include "app/RunReport.h"

#include <cerrno>
#include <cmath>
#include <cstring>

#include "engine/log/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/store/Store.h"
#include "engine/time/Time.h"
#include "game/combat/BossHealthManager.h"
#include "game/combat/EnemyController.h"
#include "game/combat/EnemyHealthManager.h"
#include "game/core/GameEvents.h"
#include "game/core/GameEventsHandler.h"
#include "game/core/SaveKeys.h"
#include "game/core/VarSaver.h"
#include "game/player/PlayerHealthManager.h"
#include "game/player/PlayerMover.h"
#include "game/track/Chunk.h"
#include "game/track/InfiniteChunkPlacer.h"
#include "game/ui/MoneyManager.h"

namespace lf {
namespace {

constexpr uint64_t kSampleFrames = 600;
const char* const kUpgradeNames[3] = {"damage", "armor", "income"};

// Matches the exact class id, which is what allows the static_casts in OnBroadcast.
template <class E>
bool Is(const GameEvent& evt) {
  return evt.ClassId() == E::StaticClassId();
}

// The enemy a hit box or any part of it belongs to.
const GameObject* EnemyOf(const GameObject* part) {
  // Starts at the part itself and climbs through its parents; a null part gives null.
  for (const GameObject* o = part; o; o = o->Parent())
    if (o->GetComponent<EnemyController>()) return o;
  return nullptr;
}

template <class T>
T* FindInRoots(Scene& scene) {
  for (size_t i = 0; i < scene.RootCount(); ++i)
    if (T* t = scene.Root(i)->GetComponent<T>()) return t;
  return nullptr;
}

// A field of the CSV: commas and quotes only in quoted text.
void AppendField(std::string& out, const std::string& text) {
  if (text.find_first_of(",\"\n") == std::string::npos) {
    out += text;
    return;
  }
  out += '"';
  for (char c : text) {
    // A quote inside quoted text is doubled: a"b becomes "a""b".
    if (c == '"') out += '"';
    out += c;
  }
  out += '"';
}

}  // namespace

std::unique_ptr<RunReport> RunReport::Create(const std::string& path, std::string& error) {
  std::FILE* file = std::fopen(path.c_str(), "w");
  if (!file) {
    error = "cannot open the report file '" + path + "': " + std::strerror(errno);
    return nullptr;
  }
  std::unique_ptr<RunReport> report(new RunReport(file));
  // A header that cannot be written still yields a report, but one already marked as failed.
  if (std::fprintf(file, "%s\n", kHeader) < 0) report->failed_ = true;
  return report;
}

RunReport::~RunReport() {
  // Leaves the bus first, so that no broadcast reaches a report whose file is closed.
  observing_.Disconnect();
  std::fclose(file_);
}

void RunReport::Install() { observing_ = EventManager::AddObserver(*this); }

void RunReport::OnBroadcast(const GameEvent& evt) {
  if (Is<EnemySpawnedEvent>(evt)) {
    const auto& spawned = static_cast<const EnemySpawnedEvent&>(evt);
    // A null event marks a spawn for AfterFrame. The id is kept instead of a pointer because the
    // enemy may be gone by then.
    if (const EnemyController* enemy = spawned.EnemyController.Get())
      pending_.push_back({nullptr, 0, enemy->gameObject().Name(), enemy->gameObject().Id()});
  } else if (Is<EnemyKilledEvent>(evt)) {
    const auto& killed = static_cast<const EnemyKilledEvent&>(evt);
    const GameObject* enemy = EnemyOf(killed.Transform.Get());
    pending_.push_back({"kill", killed.Cost, enemy ? enemy->Name() : "", {}});
  } else if (Is<BossDeathEvent>(evt)) {
    pending_.push_back({"boss_death", 0, "", {}});
  } else if (Is<PlayerCheckpointCrossEvent>(evt)) {
    pending_.push_back({"checkpoint", 0, "", {}});
  } else if (Is<PlayerTakeDamageEvent>(evt)) {
    // Gets no row of its own; it only helps to name the cause of a later death.
    shotSinceCheck_ = true;
  } else if (Is<GameOverEvent>(evt)) {
    pending_.push_back({"death", 0, "", {}});
  }
}

void RunReport::ReadState(Scene& scene, State& out, int& health) {
  out = State{};
  if (MoneyManager* money = FindInRoots<MoneyManager>(scene)) {
    out.money = money->MoneyTotal();
    out.levels[0] = money->DamageUpgradeLevel();
    out.levels[1] = money->HealthUpgradeLevel();
    out.levels[2] = money->MoneyUpgradeLevel();
    out.known = true;
    // A money manager with another id means the scene was loaded again. Index 0 means none was
    // seen before, so the first one is no restart.
    if (money->gameObject().Id() != moneyOwner_) {
      bool restart = moneyOwner_.index != 0;
      moneyOwner_ = money->gameObject().Id();
      // Goes to the front, ahead of the events already queued for this frame.
      if (restart) pending_.insert(pending_.begin(), {"restart", 0, "", {}});
      last_ = out;  // a reload reads money back from the store: neither earned nor spent
      gameOver_ = false;
    }
  }
  health = 0;
  for (size_t i = 0; i < scene.RootCount(); ++i)
    if (auto* h = scene.Root(i)->GetComponentInChildren<PlayerHealthManager>()) {
      health = h->Health();
      break;
    }
}

void RunReport::AfterFrame(Scene& scene) {
  State now;
  ReadState(scene, now, health_);
  uint64_t frame = Time::FrameCount();
  if (!started_) {
    started_ = true;
    // With last_ equal to now, the first frame reports no earnings or upgrades for what the player
    // already had.
    last_ = now;
    Row("start", 0, "");
  }
  if (now.known && last_.known && !gameOver_) {
    // One row per level gained: going from 1 to 3 writes upgrade rows with the values 2 and 3.
    for (int i = 0; i < 3; ++i)
      for (int level = last_.levels[i] + 1; level <= now.levels[i]; ++level) pending_.push_back({"upgrade", level, kUpgradeNames[i], {}});
    // The net change over the frame: earning 20 and paying 50 in the same frame gives a single
    // spend of 30. The subtraction is widened so that it cannot overflow an int.
    long long diff = static_cast<long long>(now.money) - last_.money;
    if (diff > 0) pending_.push_back({"earn", diff, "", {}});
    if (diff < 0) pending_.push_back({"spend", -diff, "", {}});
  }
  // Must come before the rows are written, since Row prints money and levels from last_.
  last_ = now;
  for (Pending& p : pending_) {
    if (!p.event) {
      // A spawn: the enemy's health is set inside its announcement, after the bus saw it.
      auto* object = dynamic_cast<GameObject*>(Object::Find(p.enemy));
      // An enemy that is already gone still gets its row, as a spawn with health 0.
      const EnemyHealthManager* health = object ? object->GetComponent<EnemyHealthManager>() : nullptr;
      bool boss = object && object->GetComponent<BossHealthManager>();
      Row(boss ? "boss" : "spawn", health ? health->GetMaxHealth() : 0, p.where);
    } else if (std::strcmp(p.event, "death") == 0) {
      gameOver_ = true;
      // Only a death at zero health after a hit counts as shot; with health left, or no hit taken,
      // it is put down to a zone.
      Row("death", health_, ChunkUnderPlayer(scene) + (health_ > 0 || !shotSinceCheck_ ? ": zone" : ": shot"));
    } else {
      Row(p.event, p.value, p.where);
    }
  }
  if (!pending_.empty()) Flush();  // readable while the run goes on, and after a crash
  pending_.clear();
  // The mark outlasts the frame and is dropped only by a game over, so a hit taken many frames
  // before the death still counts.
  shotSinceCheck_ = shotSinceCheck_ && !gameOver_;
  // After a sample at frame 1200 the next is due at 1800. It is written after the flush above, so
  // it may sit in the buffer until a later one.
  if (frame >= lastSample_ + kSampleFrames) {
    lastSample_ = frame;
    Row("sample", 0, "");
  }
}

void RunReport::Finish(Scene& scene) {
  // Writes what was queued since the last frame, so that nothing follows the end row.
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

std::string RunReport::ChunkUnderPlayer(Scene& scene) const {
  float playerZ = 0.0f;
  for (size_t i = 0; i < scene.RootCount(); ++i)
    if (scene.Root(i)->GetComponent<PlayerMover>()) playerZ = scene.Root(i)->transform().Position().z;
  const InfiniteChunkPlacer* road = FindInRoots<InfiniteChunkPlacer>(scene);
  if (!road) return "";
  for (const Ref<Chunk>& chunk : road->SpawnedChunks()) {
    if (!chunk || !chunk->begin || !chunk->end) continue;
    // The start belongs to the chunk and the end to the next: with chunks from 0 to 50 and 50 to
    // 100, a player at exactly 50 is on the second.
    if (chunk->begin->transform().Position().z <= playerZ && chunk->EndZ() > playerZ) return chunk->gameObject().Name();
  }
  return "";
}

// Apart from the arguments, the columns show the state at the time of writing, so last_ and
// health_ must be up to date before the call. Only where is quoted; event goes in as it is and
// must hold no comma.
void RunReport::Row(const char* event, long long value, const std::string& where) {
  if (failed_) return;
  line_.clear();
  char head[160];
  std::snprintf(head, sizeof head, "%llu,%.3f,%s,%d,%d,%d,%d,%d,%d,%d,%d,%d,%d,%lld,",
                static_cast<unsigned long long>(Time::FrameCount()), Time::TimeSinceStart(), event,
                Store::GetInt(SaveKeys::PlayedLevels, 0) + 1, VarSaver::SectionNumber, VarSaver::AmbienceNumber,
                last_.money, GameEventsHandler::Get().PlayerDamageChangeEvent.Damage, last_.levels[0],
                last_.levels[1], last_.levels[2], health_, GameEventsHandler::Get().PlayerMaxArmorChangeEvent.MaxArmor,
                value);
  line_ += head;
  AppendField(line_, where);
  line_ += '\n';
  // The stream is buffered, so a full disk may show up only later, in Flush.
  if (std::fwrite(line_.data(), 1, line_.size(), file_) != line_.size()) Fail();
}

}  // namespace lf
