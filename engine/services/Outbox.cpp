#include "engine/services/Outbox.h"

#include <sqlite3.h>
#include <sys/stat.h>

#include <set>
#include <system_error>
#include <tuple>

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
    " setAside INTEGER NOT NULL DEFAULT 0,"
    " checksum INTEGER);"
    "CREATE INDEX IF NOT EXISTS reports_by_service ON reports(service, setAside, seq);";

// The table before reports had checksums; such a file gains the column when it opens.
constexpr const char* kSchemaBeforeChecksums =
    "CREATE TABLE reports("
    " seq INTEGER PRIMARY KEY AUTOINCREMENT,"
    " service TEXT NOT NULL,"
    " id TEXT NOT NULL,"
    " body TEXT NOT NULL,"
    " setAside INTEGER NOT NULL DEFAULT 0);"
    "CREATE INDEX reports_by_service ON reports(service, setAside, seq);";

// Long enough for the other connection's short write to finish, short enough that a game
// frame is never lost to a stuck file.
constexpr int kBusyTimeoutMs = 500;

// SQLITE_TRANSIENT makes SQLite copy the text, so the view need not outlive this call.
void Bind(sqlite3_stmt* statement, int index, std::string_view text) {
  sqlite3_bind_text(statement, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
}

// The text is fetched before its byte count, so the count belongs to the UTF-8 form. Using the
// length keeps embedded zero bytes, and NULL becomes an empty string.
std::string Column(sqlite3_stmt* statement, int index) {
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, index));
  return text ? std::string(text, static_cast<size_t>(sqlite3_column_bytes(statement, index))) : std::string();
}

bool IsDamage(int rc) {
  const int primary = rc & 0xff;
  return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

bool IsSymbolicLink(const fs::path& path) {
  std::error_code ec;
  return fs::symlink_status(path, ec).type() == fs::file_type::symlink;
}

// FNV-1a over the report's service, id and body: any changed byte changes it.
int64_t Checksum(std::string_view service, std::string_view id, std::string_view body) {
  uint64_t hash = 14695981039346656037ull;
  auto mix = [&hash](std::string_view text) {
    for (char c : text) {
      hash ^= static_cast<unsigned char>(c);
      hash *= 1099511628211ull;
    }
    hash ^= 0xff;  // ends each part, so bytes cannot move from one part to the next
    hash *= 1099511628211ull;
  };
  mix(service);
  mix(id);
  mix(body);
  return static_cast<int64_t>(hash);
}

using SchemaEntry = std::tuple<std::string, std::string, std::string>;  // type, name, sql

std::set<SchemaEntry> SchemaOf(sqlite3* db) {
  std::set<SchemaEntry> entries;
  sqlite3_stmt* rows = nullptr;
  if (sqlite3_prepare_v2(db, "SELECT type, name, sql FROM sqlite_master", -1, &rows, nullptr) == SQLITE_OK)
    while (sqlite3_step(rows) == SQLITE_ROW) entries.insert({Column(rows, 0), Column(rows, 1), Column(rows, 2)});
  sqlite3_finalize(rows);
  return entries;
}

// Every schema entry an outbox file of ours can hold, as SQLite itself writes them: made now,
// made before checksums, and made then and given the column. Anything else (a trigger, a
// view, another constraint) would change what this class's statements do.
const std::set<SchemaEntry>& OurSchema() {
  static const std::set<SchemaEntry> entries = [] {
    std::set<SchemaEntry> all;
    for (const char* schema : {kSchema, kSchemaBeforeChecksums}) {
      sqlite3* db = nullptr;
      sqlite3_open(":memory:", &db);
      sqlite3_exec(db, schema, nullptr, nullptr, nullptr);
      all.merge(SchemaOf(db));
      sqlite3_exec(db, "ALTER TABLE reports ADD COLUMN checksum INTEGER", nullptr, nullptr, nullptr);
      all.merge(SchemaOf(db));
      sqlite3_close(db);
    }
    return all;
  }();
  return entries;
}

}  // namespace

Outbox::Outbox(fs::path file, Role role) : path_(std::move(file)), role_(role) { Open(/*logFailure=*/true); }

Outbox::~Outbox() { Disconnect(); }

bool Outbox::Reopen() {
  if (IsOpen()) return true;
  if (!Open(/*logFailure=*/false)) return false;
  Log::Info("Outbox: %s could be opened after all; its reports go out again", path_.c_str());
  return true;
}

bool Outbox::Open(bool logFailure) {
  if (RefuseSymbolicLinks(logFailure)) return false;
  std::string reason;
  bool damaged = false;
  if (Connect(reason, damaged)) return true;
  Disconnect();
  if (damaged) {
    MoveDamagedAside(reason);
    if (Connect(reason, damaged)) return true;
    Disconnect();
  }
  if (logFailure)
    Log::Warning("Outbox: %s cannot be used (%s); reports go to the local logs only", path_.c_str(), reason.c_str());
  return false;
}

bool Outbox::RefuseSymbolicLinks(bool logFailure) {
  for (const char* suffix : {"", "-wal", "-shm", "-journal"}) {
    const fs::path file = path_.string() + suffix;
    if (!IsSymbolicLink(file)) continue;
    if (logFailure)
      Log::Warning("Outbox: %s is a symbolic link, which is not followed; reports go to the local logs only",
                   file.c_str());
    return true;
  }
  return false;
}

bool Outbox::Connect(std::string& reason, bool& damaged) {
  reason.clear();
  damaged = false;
  damageMet_ = false;
  countAtMost_.clear();
  // A link put in place of the file later is refused by SQLite itself.
  int rc = sqlite3_open_v2(path_.c_str(), &db_,
                           SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_NOFOLLOW,
                           nullptr);
  if (rc != SQLITE_OK) {
    reason = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
    return false;
  }
  sqlite3_extended_result_codes(db_, 1);
  sqlite3_busy_timeout(db_, kBusyTimeoutMs);
  if (role_ == Role::Game && !Check(reason, damaged)) return false;
  const char* checkpoints = role_ == Role::Game ? "PRAGMA wal_autocheckpoint=0" : "PRAGMA wal_autocheckpoint=1000";
  if (!Execute("PRAGMA journal_mode=WAL") || !Execute("PRAGMA synchronous=FULL") || !Execute(checkpoints) ||
      !Execute(kSchema)) {
    damaged = IsDamage(sqlite3_extended_errcode(db_));
    reason = sqlite3_errmsg(db_);
    return false;
  }
  if (!AddChecksums(reason, damaged)) return false;
  struct stat info {};
  if (::stat(path_.c_str(), &info) == 0) file_ = {static_cast<uint64_t>(info.st_dev), static_cast<uint64_t>(info.st_ino)};
  return true;
}

// The whole check, as the store makes it: an index that no longer matches its table would hand
// out the wrong report or none. It runs once, at start, over a file of a few megabytes at most.
bool Outbox::Check(std::string& reason, bool& damaged) {
  // Until the file has passed, closing must not fold a -wal into it: a damaged file is moved
  // aside with its side files as they were.
  sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
  sqlite3_stmt* check = nullptr;
  int rc = sqlite3_prepare_v2(db_, "PRAGMA integrity_check(1)", -1, &check, nullptr);
  if (rc == SQLITE_OK) rc = sqlite3_step(check);
  if (rc == SQLITE_ROW && Column(check, 0) != "ok") {
    reason = "its integrity check failed";
    damaged = true;
  } else if (rc != SQLITE_ROW) {
    reason = sqlite3_errmsg(db_);
    damaged = IsDamage(rc);
  }
  sqlite3_finalize(check);
  if (!reason.empty()) return false;
  // A header asking for a newer writer makes SQLite open the file for reading only: every
  // report would then fail to go in.
  if (sqlite3_db_readonly(db_, "main") == 1) {
    reason = "SQLite can only read it";
    damaged = true;
    return false;
  }
  for (const SchemaEntry& entry : SchemaOf(db_)) {
    if (OurSchema().contains(entry)) continue;
    reason = "it holds a table, index or trigger that the outbox does not make";
    damaged = true;
    break;
  }
  sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
  return !damaged;
}

// A file from before checksums gains the column, and each of its reports the checksum of what
// it holds now (the file passed its check just before).
bool Outbox::AddChecksums(std::string& reason, bool& damaged) {
  bool hasColumn = false;
  sqlite3_stmt* columns = nullptr;
  auto fail = [&] {
    damaged = IsDamage(sqlite3_extended_errcode(db_));
    reason = sqlite3_errmsg(db_);
    sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    return false;
  };
  if (sqlite3_prepare_v2(db_, "PRAGMA table_info(reports)", -1, &columns, nullptr) != SQLITE_OK) return fail();
  while (sqlite3_step(columns) == SQLITE_ROW) hasColumn = hasColumn || Column(columns, 1) == "checksum";
  sqlite3_finalize(columns);
  // Nothing to write, the usual case: no transaction, so opening never waits on the other
  // connection's lock.
  if (hasColumn) {
    sqlite3_stmt* missing = nullptr;
    if (sqlite3_prepare_v2(db_, "SELECT 1 FROM reports WHERE checksum IS NULL LIMIT 1", -1, &missing, nullptr) !=
        SQLITE_OK)
      return fail();
    const int rc = sqlite3_step(missing);
    sqlite3_finalize(missing);
    if (rc == SQLITE_DONE) return true;
    if (rc != SQLITE_ROW) return fail();
  }
  if (!Execute("BEGIN IMMEDIATE")) return fail();
  bool ok = hasColumn || Execute("ALTER TABLE reports ADD COLUMN checksum INTEGER");
  sqlite3_stmt* rows = nullptr;
  sqlite3_stmt* update = nullptr;
  ok = ok && sqlite3_prepare_v2(db_, "SELECT seq, service, id, body FROM reports WHERE checksum IS NULL", -1, &rows,
                                nullptr) == SQLITE_OK &&
       sqlite3_prepare_v2(db_, "UPDATE reports SET checksum = ?2 WHERE seq = ?1", -1, &update, nullptr) == SQLITE_OK;
  int rc = SQLITE_ROW;
  while (ok && (rc = sqlite3_step(rows)) == SQLITE_ROW) {
    sqlite3_reset(update);
    sqlite3_bind_int64(update, 1, sqlite3_column_int64(rows, 0));
    sqlite3_bind_int64(update, 2, Checksum(Column(rows, 1), Column(rows, 2), Column(rows, 3)));
    ok = sqlite3_step(update) == SQLITE_DONE;
  }
  ok = ok && rc == SQLITE_DONE;
  sqlite3_finalize(rows);
  sqlite3_finalize(update);
  if (ok && Execute("COMMIT")) return true;
  return fail();
}

void Outbox::Disconnect() {
  // Statements go first, because sqlite3_close refuses to close a connection that still has some.
  // Finalizing or closing null does nothing, so a second call is harmless.
  for (sqlite3_stmt** slot : {&insert_, &next_, &remove_, &setAside_, &count_, &pending_, &setAsideCount_, &drop_}) {
    sqlite3_finalize(*slot);
    *slot = nullptr;
  }
  sqlite3_close(db_);
  db_ = nullptr;
}

void Outbox::MoveDamagedAside(const std::string& reason) {
  const std::string aside = path_.string() + ".damaged";
  std::error_code ec;
  fs::rename(path_, aside, ec);
  for (const char* side : {"-wal", "-shm"}) {
    std::error_code sideError;
    fs::rename(path_.string() + side, aside + side, sideError);
  }
  if (ec) {
    Log::Warning("Outbox: %s is damaged (%s) and could not be moved aside (%s)", path_.c_str(), reason.c_str(),
                 ec.message().c_str());
  } else {
    Log::Warning("Outbox: %s was damaged (%s); it is kept as %s and a new outbox starts", path_.c_str(),
                 reason.c_str(), aside.c_str());
  }
}

bool Outbox::Ready() {
  if (db_ == nullptr) return false;
  if (damageMet_) {
    SetAsideAndStartAgain();
    return db_ != nullptr;
  }
  struct stat info {};
  const bool moved = ::stat(path_.c_str(), &info) != 0 ||
                     !(FileId{static_cast<uint64_t>(info.st_dev), static_cast<uint64_t>(info.st_ino)} == file_);
  if (!moved) return true;
  // The other connection moved a damaged file aside (or someone removed it): follow to the
  // file now at the path.
  Disconnect();
  Open(/*logFailure=*/true);
  return db_ != nullptr;
}

void Outbox::SetAsideAndStartAgain() {
  const FileId damagedFile = file_;
  Disconnect();
  struct stat info {};
  // Only the file this connection found damaged: the other connection may have moved it already.
  if (::stat(path_.c_str(), &info) == 0 &&
      FileId{static_cast<uint64_t>(info.st_dev), static_cast<uint64_t>(info.st_ino)} == damagedFile)
    MoveDamagedAside(damage_);
  Open(/*logFailure=*/true);
}

bool Outbox::Execute(const char* sql) {
  // journal_mode answers with a row; exec steps through it.
  return sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

// A slot keeps the SQL it was first prepared with, so each query needs its own. Resetting ends the
// previous run and clearing turns old parameters into NULL; a failed prepare leaves the slot null,
// and the next call tries again.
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
  const int rc = db_ ? sqlite3_extended_errcode(db_) : SQLITE_CANTOPEN;
  Log::Warning("Outbox: %s failed in %s: %s", what, path_.c_str(), db_ ? sqlite3_errmsg(db_) : "not open");
  if (IsDamage(rc)) {
    damageMet_ = true;
    damage_ = std::string(what) + " met damage";
  }
  return false;
}

bool Outbox::Add(std::string_view service, std::string_view id, std::string_view body, int64_t maxReports,
                 int64_t& dropped) {
  dropped = 0;
  if (!Ready()) return false;
  // In a group a failed add leaves the group's transaction to CommitGroup(), which sees the
  // damage and keeps the group for the new file.
  const bool grouped = sqlite3_get_autocommit(db_) == 0;
  if (AddOnce(service, id, body, maxReports, dropped)) return true;
  // Damage met while adding: the report goes into the new file instead.
  if (grouped || !damageMet_ || !Ready()) return false;
  return AddOnce(service, id, body, maxReports, dropped);
}

bool Outbox::AddOnce(std::string_view service, std::string_view id, std::string_view body, int64_t maxReports,
                     int64_t& dropped) {
  const bool grouped = sqlite3_get_autocommit(db_) == 0;
  if (!Execute(grouped ? "SAVEPOINT report" : "BEGIN IMMEDIATE")) return Fail("starting to add a report");
  sqlite3_stmt* insert =
      Prepared(insert_, "INSERT INTO reports(service, id, body, checksum) VALUES(?1, ?2, ?3, ?4)");
  bool added = insert != nullptr;
  if (added) {
    Bind(insert, 1, service);
    Bind(insert, 2, id);
    Bind(insert, 3, body);
    sqlite3_bind_int64(insert, 4, Checksum(service, id, body));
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

// Runs after the insert, inside Add's transaction. A service seen for the first time gets -1,
// which forces a count that already includes the new row; a known one is raised by one for it. A
// false return makes Add roll back.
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
  // The subquery picks the rows because a plain SQLite build does not accept LIMIT on DELETE.
  // Reports set aside count towards the cap and can be dropped as well.
  sqlite3_stmt* drop = Prepared(drop_,
                                "DELETE FROM reports WHERE seq IN "
                                "(SELECT seq FROM reports WHERE service = ?1 ORDER BY seq LIMIT ?2)");
  if (drop == nullptr) return false;
  Bind(drop, 1, service);
  // With a cap of 1000 and 1001 reports, keep is 990 and 11 go; the next trim is 11 adds away.
  // Below a cap of 100 the spare hundredth rounds to 0, so just the excess goes.
  sqlite3_bind_int64(drop, 2, known->second - keep);
  if (sqlite3_step(drop) != SQLITE_DONE) return Fail("dropping the oldest reports");
  dropped = sqlite3_changes(db_);
  known->second -= dropped;
  return true;
}

std::optional<Outbox::Report> Outbox::Next(std::string_view service) {
  if (!Ready()) return std::nullopt;
  for (;;) {
    sqlite3_stmt* next = Prepared(next_,
                                  "SELECT seq, id, body, checksum, checksum IS NULL FROM reports"
                                  " WHERE service = ?1 AND setAside = 0 ORDER BY seq LIMIT 1");
    if (next == nullptr) return std::nullopt;
    Bind(next, 1, service);
    int rc = sqlite3_step(next);
    if (rc == SQLITE_DONE) return std::nullopt;
    if (rc != SQLITE_ROW) {
      Fail("reading the next report");
      if (damageMet_) Ready();
      return std::nullopt;
    }
    Report report{sqlite3_column_int64(next, 0), Column(next, 1), Column(next, 2)};
    const bool intact = sqlite3_column_int(next, 4) == 0 &&
                        sqlite3_column_int64(next, 3) == Checksum(service, report.id, report.body);
    sqlite3_reset(next);  // ends the read, so the file's WAL can be checkpointed
    if (intact) return report;
    Log::Warning("Outbox: a %.*s report in %s fails its checksum; it is kept aside, not sent",
                 static_cast<int>(service.size()), service.data(), path_.c_str());
    if (!SetAsideRow(report.seq)) return std::nullopt;
  }
}

bool Outbox::Remove(int64_t seq) {
  if (!Ready()) return false;
  sqlite3_stmt* remove = Prepared(remove_, "DELETE FROM reports WHERE seq = ?1");
  if (remove == nullptr) return false;
  sqlite3_bind_int64(remove, 1, seq);
  if (sqlite3_step(remove) == SQLITE_DONE) return true;
  Fail("removing a sent report");
  if (damageMet_) Ready();
  return false;
}

bool Outbox::SetAside(int64_t seq) { return Ready() && SetAsideRow(seq); }

bool Outbox::SetAsideRow(int64_t seq) {
  sqlite3_stmt* setAside = Prepared(setAside_, "UPDATE reports SET setAside = 1 WHERE seq = ?1");
  if (setAside == nullptr) return false;
  sqlite3_bind_int64(setAside, 1, seq);
  if (sqlite3_step(setAside) == SQLITE_DONE) return true;
  Fail("setting a report aside");
  if (damageMet_) Ready();
  return false;
}

bool Outbox::BeginGroup() {
  if (!Ready()) return false;
  return Execute("BEGIN IMMEDIATE") || Fail("starting a group of reports");
}

bool Outbox::CommitGroup() {
  if (!IsOpen() || sqlite3_get_autocommit(db_) != 0) return false;
  if (damageMet_) {
    // Nothing of a group that met damage is kept: all of it goes into the new file next time.
    Execute("ROLLBACK");
    countAtMost_.clear();
    Ready();
    return false;
  }
  if (Execute("COMMIT")) return true;
  Fail("committing a group of reports");
  Execute("ROLLBACK");
  countAtMost_.clear();
  return false;
}

void Outbox::Checkpoint() {
  if (Ready()) sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
}

// -1 means the count failed, which keeps it apart from a service with 0 reports.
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
  if (!Ready()) return -1;
  return CountWhere(pending_, "SELECT COUNT(*) FROM reports WHERE service = ?1 AND setAside = 0", service);
}

int64_t Outbox::SetAsideCount(std::string_view service) {
  if (!Ready()) return -1;
  return CountWhere(setAsideCount_, "SELECT COUNT(*) FROM reports WHERE service = ?1 AND setAside = 1", service);
}

}  // namespace lf
