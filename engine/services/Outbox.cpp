#include "engine/services/Outbox.h"

#include <sqlite3.h>

#include <system_error>

#include "engine/log/Log.h"

namespace lf {
namespace {

namespace fs = std::filesystem;

constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS reports("
    " seq INTEGER PRIMARY KEY AUTOINCREMENT,"
    " service TEXT NOT NULL,"
    " id TEXT NOT NULL,"
    " body TEXT NOT NULL,"
    " setAside INTEGER NOT NULL DEFAULT 0);"
    "CREATE INDEX IF NOT EXISTS reports_by_service ON reports(service, setAside, seq);";

// Long enough for the other connection's short write to finish, short enough that a game
// frame is never lost to a stuck file.
constexpr int kBusyTimeoutMs = 500;

void Bind(sqlite3_stmt* statement, int index, std::string_view text) {
  sqlite3_bind_text(statement, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
}

std::string Column(sqlite3_stmt* statement, int index) {
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, index));
  return text ? std::string(text, static_cast<size_t>(sqlite3_column_bytes(statement, index))) : std::string();
}

bool IsDamage(int rc) { return rc == SQLITE_NOTADB || rc == SQLITE_CORRUPT; }

}  // namespace

Outbox::Outbox(fs::path file, Role role) : path_(std::move(file)) {
  std::string reason;
  int rc = Connect(role, reason) ? SQLITE_OK : sqlite3_errcode(db_);
  if (rc != SQLITE_OK && role == Role::Game && IsDamage(rc)) {
    Disconnect();
    MoveDamagedAside();
    if (Connect(role, reason)) return;
  }
  if (rc != SQLITE_OK) {
    Log::Warning("Outbox: %s cannot be used (%s); reports go to the local logs only", path_.c_str(), reason.c_str());
    Disconnect();
  }
}

Outbox::~Outbox() { Disconnect(); }

bool Outbox::Connect(Role role, std::string& reason) {
  int rc = sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                           nullptr);
  if (rc == SQLITE_OK) {
    sqlite3_busy_timeout(db_, kBusyTimeoutMs);
    const char* checkpoints = role == Role::Game ? "PRAGMA wal_autocheckpoint=0" : "PRAGMA wal_autocheckpoint=1000";
    if (Execute("PRAGMA journal_mode=WAL") && Execute("PRAGMA synchronous=FULL") && Execute(checkpoints) &&
        Execute(kSchema))
      return true;
  }
  reason = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
  return false;
}

void Outbox::Disconnect() {
  for (sqlite3_stmt** slot : {&insert_, &next_, &remove_, &setAside_, &count_, &pending_, &setAsideCount_, &drop_}) {
    sqlite3_finalize(*slot);
    *slot = nullptr;
  }
  sqlite3_close(db_);
  db_ = nullptr;
}

void Outbox::MoveDamagedAside() {
  const std::string aside = path_.string() + ".damaged";
  std::error_code ec;
  fs::rename(path_, aside, ec);
  for (const char* side : {"-wal", "-shm"}) {
    std::error_code sideError;
    fs::rename(path_.string() + side, aside + side, sideError);
  }
  if (ec) {
    Log::Warning("Outbox: %s is damaged and could not be moved aside (%s)", path_.c_str(), ec.message().c_str());
  } else {
    Log::Warning("Outbox: %s was damaged; it is kept as %s and a new outbox starts", path_.c_str(), aside.c_str());
  }
}

bool Outbox::Execute(const char* sql) {
  // journal_mode answers with a row; exec steps through it.
  return sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

sqlite3_stmt* Outbox::Prepared(sqlite3_stmt*& slot, const char* sql) {
  if (slot == nullptr && sqlite3_prepare_v2(db_, sql, -1, &slot, nullptr) != SQLITE_OK) {
    Fail("preparing a statement");
    return nullptr;
  }
  sqlite3_reset(slot);
  sqlite3_clear_bindings(slot);
  return slot;
}

bool Outbox::Fail(const char* what) {
  Log::Warning("Outbox: %s failed in %s: %s", what, path_.c_str(), db_ ? sqlite3_errmsg(db_) : "not open");
  return false;
}

bool Outbox::Add(std::string_view service, std::string_view id, std::string_view body, int64_t maxReports,
                 int64_t& dropped) {
  dropped = 0;
  if (!IsOpen()) return false;
  const bool grouped = sqlite3_get_autocommit(db_) == 0;
  if (!Execute(grouped ? "SAVEPOINT report" : "BEGIN IMMEDIATE")) return Fail("starting to add a report");
  sqlite3_stmt* insert =
      Prepared(insert_, "INSERT INTO reports(service, id, body) VALUES(?1, ?2, ?3)");
  bool added = insert != nullptr;
  if (added) {
    Bind(insert, 1, service);
    Bind(insert, 2, id);
    Bind(insert, 3, body);
    added = sqlite3_step(insert) == SQLITE_DONE || Fail("adding a report");
  }
  added = added && DropOldest(service, maxReports, dropped);
  if (added && Execute(grouped ? "RELEASE report" : "COMMIT")) return true;
  if (added) Fail("committing a report");
  Execute(grouped ? "ROLLBACK TO report; RELEASE report" : "ROLLBACK");
  countAtMost_.erase(std::string(service));
  dropped = 0;
  return false;
}

bool Outbox::DropOldest(std::string_view service, int64_t maxReports, int64_t& dropped) {
  auto known = countAtMost_.find(service);
  if (known == countAtMost_.end()) {
    known = countAtMost_.emplace(std::string(service), -1).first;
  } else {
    ++known->second;
  }
  if (known->second < 0 || known->second > maxReports)
    known->second = CountWhere(count_, "SELECT COUNT(*) FROM reports WHERE service = ?1", service);
  if (known->second < 0) return false;
  if (known->second <= maxReports) return true;
  // A hundredth of the cap goes beyond what must, so a phone that stays offline counts the
  // reports once in that many adds, not on every one.
  const int64_t keep = maxReports - maxReports / 100;
  sqlite3_stmt* drop = Prepared(drop_,
                                "DELETE FROM reports WHERE seq IN "
                                "(SELECT seq FROM reports WHERE service = ?1 ORDER BY seq LIMIT ?2)");
  if (drop == nullptr) return false;
  Bind(drop, 1, service);
  sqlite3_bind_int64(drop, 2, known->second - keep);
  if (sqlite3_step(drop) != SQLITE_DONE) return Fail("dropping the oldest reports");
  dropped = sqlite3_changes(db_);
  known->second -= dropped;
  return true;
}

std::optional<Outbox::Report> Outbox::Next(std::string_view service) {
  if (!IsOpen()) return std::nullopt;
  sqlite3_stmt* next = Prepared(
      next_, "SELECT seq, id, body FROM reports WHERE service = ?1 AND setAside = 0 ORDER BY seq LIMIT 1");
  if (next == nullptr) return std::nullopt;
  Bind(next, 1, service);
  int rc = sqlite3_step(next);
  if (rc == SQLITE_DONE) return std::nullopt;
  if (rc != SQLITE_ROW) {
    Fail("reading the next report");
    return std::nullopt;
  }
  Report report{sqlite3_column_int64(next, 0), Column(next, 1), Column(next, 2)};
  sqlite3_reset(next);  // ends the read, so the file's WAL can be checkpointed
  return report;
}

bool Outbox::Remove(int64_t seq) {
  if (!IsOpen()) return false;
  sqlite3_stmt* remove = Prepared(remove_, "DELETE FROM reports WHERE seq = ?1");
  if (remove == nullptr) return false;
  sqlite3_bind_int64(remove, 1, seq);
  if (sqlite3_step(remove) != SQLITE_DONE) return Fail("removing a sent report");
  return sqlite3_changes(db_) > 0;
}

bool Outbox::SetAside(int64_t seq) {
  if (!IsOpen()) return false;
  sqlite3_stmt* setAside = Prepared(setAside_, "UPDATE reports SET setAside = 1 WHERE seq = ?1");
  if (setAside == nullptr) return false;
  sqlite3_bind_int64(setAside, 1, seq);
  if (sqlite3_step(setAside) != SQLITE_DONE) return Fail("setting a refused report aside");
  return sqlite3_changes(db_) > 0;
}

bool Outbox::BeginGroup() {
  if (!IsOpen()) return false;
  return Execute("BEGIN IMMEDIATE") || Fail("starting a group of reports");
}

bool Outbox::CommitGroup() {
  if (!IsOpen() || sqlite3_get_autocommit(db_) != 0) return false;
  if (Execute("COMMIT")) return true;
  Fail("committing a group of reports");
  Execute("ROLLBACK");
  countAtMost_.clear();
  return false;
}

void Outbox::Checkpoint() {
  if (IsOpen()) sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
}

int64_t Outbox::CountWhere(sqlite3_stmt*& slot, const char* sql, std::string_view service) {
  if (!IsOpen()) return -1;
  sqlite3_stmt* count = Prepared(slot, sql);
  if (count == nullptr) return -1;
  Bind(count, 1, service);
  if (sqlite3_step(count) != SQLITE_ROW) {
    Fail("counting reports");
    return -1;
  }
  int64_t n = sqlite3_column_int64(count, 0);
  sqlite3_reset(count);
  return n;
}

int64_t Outbox::Pending(std::string_view service) {
  return CountWhere(pending_, "SELECT COUNT(*) FROM reports WHERE service = ?1 AND setAside = 0", service);
}

int64_t Outbox::SetAsideCount(std::string_view service) {
  return CountWhere(setAsideCount_, "SELECT COUNT(*) FROM reports WHERE service = ?1 AND setAside = 1", service);
}

}  // namespace lf
