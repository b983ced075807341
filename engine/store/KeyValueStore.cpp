#include "engine/store/KeyValueStore.h"

#include <sqlite3.h>

#include <cassert>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <strings.h>
#include <system_error>
#include <unistd.h>
#include <utility>

#include "engine/log/Log.h"

namespace lf {

namespace fs = std::filesystem;

namespace {

// Another process holding the file (a second copy of the game) is waited for this long, in ms.
constexpr int kBusyTimeoutMs = 2000;

constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS kv(key TEXT PRIMARY KEY, value INTEGER NOT NULL)";

// The side files SQLite may keep next to a database; they belong to it and move with it.
constexpr const char* kSideFileSuffixes[] = {"-wal", "-shm", "-journal"};

// One prepared statement, finalized on every path out.
class Statement {
 public:
  Statement(sqlite3* db, const char* sql) { rc_ = sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr); }
  ~Statement() { sqlite3_finalize(stmt_); }
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;

  bool Prepared() const { return rc_ == SQLITE_OK; }
  int PrepareResult() const { return rc_; }
  sqlite3_stmt* get() const { return stmt_; }

 private:
  sqlite3_stmt* stmt_ = nullptr;
  int rc_ = SQLITE_OK;
};

// The file's content is bad, as opposed to the file being out of reach (busy, no permission,
// I/O error), where the content may be perfectly good.
bool IsDamage(int rc) {
  int primary = rc & 0xff;
  return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

// SQLite answers a schema format past the ones it knows with a plain error and this text; the
// file is no more usable than one with another layout, so it is judged the same way.
bool IsUnsupportedFormat(sqlite3* db, int rc) {
  const char* message = db != nullptr ? sqlite3_errmsg(db) : nullptr;
  return (rc & 0xff) == SQLITE_ERROR && message != nullptr && std::strcmp(message, "unsupported file format") == 0;
}

std::string Describe(sqlite3* db, int rc) {
  std::string text = sqlite3_errstr(rc);
  if (db != nullptr) {
    const char* message = sqlite3_errmsg(db);
    if (message != nullptr && text != message) text.append(": ").append(message);
  }
  return text;
}

std::string ColumnText(sqlite3_stmt* stmt, int column) {
  const unsigned char* text = sqlite3_column_text(stmt, column);
  if (text == nullptr) return {};
  return std::string(reinterpret_cast<const char*>(text),
                     static_cast<size_t>(sqlite3_column_bytes(stmt, column)));
}

bool Exec(sqlite3* db, const char* sql, std::string& reason) {
  int rc = sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
  if (rc == SQLITE_OK) return true;
  reason = Describe(db, rc);
  return false;
}

// "20250101-120000" in UTC: sorts by time, and names a second run's aside file differently.
std::string TimeStamp() {
  std::time_t now = std::time(nullptr);
  std::tm utc{};
  gmtime_r(&now, &utc);
  char buffer[32];
  std::strftime(buffer, sizeof buffer, "%Y%m%d-%H%M%S", &utc);
  return buffer;
}

// `path` as a file: URI, with the characters a URI gives a meaning to escaped.
std::string FileUri(const fs::path& path) {
  std::string uri = "file:";
  for (unsigned char c : fs::absolute(path).string()) {
    if (c == '%' || c == '?' || c == '#' || c <= ' ' || c >= 0x7f) {
      char escaped[4];
      std::snprintf(escaped, sizeof escaped, "%%%02X", c);
      uri += escaped;
    } else {
      uri += static_cast<char>(c);
    }
  }
  return uri;
}

bool Exists(const fs::path& path) {
  std::error_code ec;
  return fs::symlink_status(path, ec).type() != fs::file_type::not_found;
}

bool IsSymbolicLink(const fs::path& path) {
  std::error_code ec;
  return fs::symlink_status(path, ec).type() == fs::file_type::symlink;
}

// True when this process may write to the file and to each side file that exists.
bool MayWrite(const fs::path& path) {
  for (const char* suffix : {"", "-wal", "-shm", "-journal"}) {
    std::string file = path.string() + suffix;
    if ((suffix[0] == '\0' || Exists(file)) && access(file.c_str(), W_OK) != 0) return false;
  }
  return true;
}

bool HoldsData(const fs::path& path) {
  std::error_code ec;
  std::uintmax_t size = fs::file_size(path, ec);
  return !ec && size > 0;
}

// The smallest page SQLite writes; every database this store made holds at least one.
constexpr std::uintmax_t kSmallestDatabase = 512;

// What a file of ours holds: `PRAGMA integrity_check` passes and kv, when present, has the layout
// this store writes. Empty when the file is good; the result code when a step failed.
struct CheckResult {
  int rc = SQLITE_OK;
  std::string problem;
};

// The full check, not quick_check: a key index that no longer matches its table would make the
// next save write a second row for a key. The file is small, so it costs little.
CheckResult CheckIntegrity(sqlite3* db) {
  Statement check(db, "PRAGMA integrity_check");
  if (!check.Prepared()) {
    const int rc = check.PrepareResult();
    if (IsUnsupportedFormat(db, rc)) {
      return {SQLITE_NOTADB, "a file format this store cannot read (" + Describe(db, rc) + ")"};
    }
    return {rc, Describe(db, rc)};
  }
  int rc = sqlite3_step(check.get());
  if (rc != SQLITE_ROW) return {rc, Describe(db, rc)};
  std::string first = ColumnText(check.get(), 0);
  if (first != "ok") return {SQLITE_CORRUPT, "integrity check failed: " + first};
  return {};
}

// Missing kv is fine (an empty store; Save creates it). Anything else named kv, or a kv with other
// columns, means the file is not one of ours.
CheckResult CheckLayout(sqlite3* db, bool& hasTable) {
  hasTable = false;
  {
    Statement find(db, "SELECT type FROM sqlite_master WHERE name = 'kv' COLLATE NOCASE");
    if (!find.Prepared()) return {find.PrepareResult(), Describe(db, find.PrepareResult())};
    int rc;
    while ((rc = sqlite3_step(find.get())) == SQLITE_ROW) {
      if (ColumnText(find.get(), 0) != "table") return {SQLITE_CORRUPT, "unexpected layout: kv is not a table"};
      hasTable = true;
    }
    if (rc != SQLITE_DONE) return {rc, Describe(db, rc)};
  }
  if (!hasTable) return {};

  Statement columns(db, "PRAGMA table_info(kv)");
  if (!columns.Prepared()) return {columns.PrepareResult(), Describe(db, columns.PrepareResult())};
  // name, declared type, NOT NULL required, primary key position
  struct Expected {
    const char* name;
    const char* type;
    bool notNull;
    int pk;
  };
  constexpr Expected expected[] = {{"key", "TEXT", false, 1}, {"value", "INTEGER", true, 0}};
  size_t count = 0;
  int rc;
  while ((rc = sqlite3_step(columns.get())) == SQLITE_ROW) {
    sqlite3_stmt* s = columns.get();
    bool matches = count < std::size(expected) &&
                   strcasecmp(ColumnText(s, 1).c_str(), expected[count].name) == 0 &&
                   strcasecmp(ColumnText(s, 2).c_str(), expected[count].type) == 0 &&
                   (!expected[count].notNull || sqlite3_column_int(s, 3) != 0) &&
                   sqlite3_column_int(s, 5) == expected[count].pk;
    if (!matches) return {SQLITE_CORRUPT, "unexpected layout of table kv"};
    ++count;
  }
  if (rc != SQLITE_DONE) return {rc, Describe(db, rc)};
  if (count != std::size(expected)) return {SQLITE_CORRUPT, "unexpected layout of table kv"};
  return {};
}

// Plays back the rollback journal of a save that was cut short, in a connection of its own: the
// connection that plays one back can keep header fields of the file as it was before, and a save
// through it then damages the file. What goes wrong here shows again in the connection after it.
void PlayBackJournal(const fs::path& path) {
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOFOLLOW, nullptr) == SQLITE_OK) {
    sqlite3_busy_timeout(db, kBusyTimeoutMs);
    sqlite3_exec(db, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr);
  }
  sqlite3_close_v2(db);
}

}  // namespace

KeyValueStore::KeyValueStore() = default;

KeyValueStore::KeyValueStore(const fs::path& dataDirectory) : path_(dataDirectory / kFileName) {
  // First launch: nothing to read, and the file is made by the first save.
  if (!Exists(path_)) return;
  if (RefuseSymbolicLinks()) return;

  std::error_code ec;
  std::uintmax_t size = fs::file_size(path_, ec);
  // An empty file beside a journal and no -wal is what a first save stopped before its first page
  // leaves (SQLite deals with the journal): nothing was saved yet, so nothing is damaged. An empty
  // file alone is a save that lost everything, and is reported.
  const bool firstSaveStopped =
      !ec && size == 0 && Exists(path_.string() + "-journal") && !HoldsData(path_.string() + "-wal");
  if (!ec && size < kSmallestDatabase && !firstSaveStopped) {
    // SQLite would take it as an empty database and write over it.
    SetAsideDamagedFile("not a database: " + std::to_string(size) + " bytes");
    return;
  }

  std::string reason;
  switch (Connect(/*load=*/true, reason)) {
    case Connection::Open:
      return;
    case Connection::Damaged:
      SetAsideDamagedFile(reason);
      return;
    case Connection::Unavailable:
      refusal_ = "it could not be read at start (" + reason + "), so it is left as it is";
      Log::Warning("KeyValueStore: cannot open %s: %s; starting with an empty store, and this session will not save",
                   path_.c_str(), reason.c_str());
      return;
  }
}

KeyValueStore::~KeyValueStore() { Disconnect(); }

bool KeyValueStore::RefuseSymbolicLinks() {
  for (const char* suffix : {"", "-wal", "-shm", "-journal"}) {
    fs::path file = path_.string() + suffix;
    if (!IsSymbolicLink(file)) continue;
    refusal_ = file.string() + " is a symbolic link, which is not followed, so it is left as it is";
    Log::Warning("KeyValueStore: %s is a symbolic link; it is not followed: starting with an empty store, and this session "
                 "will not save",
                 file.c_str());
    return true;
  }
  return false;
}

int KeyValueStore::GetInt(std::string_view key, int defaultValue) const {
  auto it = values_.find(key);
  return it == values_.end() ? defaultValue : it->second;
}

void KeyValueStore::SetInt(std::string_view key, int value) {
  values_.insert_or_assign(std::string(key), value);
  pending_.sets.insert_or_assign(std::string(key), value);
}

bool KeyValueStore::HasKey(std::string_view key) const { return values_.find(key) != values_.end(); }

void KeyValueStore::DeleteAll() {
  values_.clear();
  pending_ = {{}, true};
}

void KeyValueStore::Writes::Absorb(Writes later) {
  if (later.deleteAll) {
    *this = std::move(later);
    return;
  }
  later.sets.merge(sets);  // keeps later's value where both hold a key
  sets = std::move(later.sets);
}

bool KeyValueStore::Save() { return WriteOut(pending_); }

KeyValueStore::Writes KeyValueStore::TakeWrites() { return std::exchange(pending_, {}); }

void KeyValueStore::HandOver(Writes writes) { handedOver_.Absorb(std::move(writes)); }

bool KeyValueStore::CommitHandedOver() { return WriteOut(handedOver_); }

bool KeyValueStore::WriteOut(Writes& writes) {
  if (writes.Empty()) return true;
  if (path_.empty()) {
    writes = {};
    return true;
  }
  if (!refusal_.empty()) {
    Log::Warning("KeyValueStore: not saved to %s: %s", path_.c_str(), refusal_.c_str());
    return false;
  }

  // A file opened for reading only gets another try at writing: its folder may be writable again.
  if (db_ != nullptr && sqlite3_db_readonly(db_, "main") == 1) Disconnect();
  std::string reason;
  if (db_ == nullptr && Connect(/*load=*/false, reason) != Connection::Open) {
    Log::Warning("KeyValueStore: not saved: cannot open %s: %s", path_.c_str(), reason.c_str());
    return false;
  }
  if (!Commit(writes, reason)) {
    Log::Warning("KeyValueStore: not saved to %s: %s; progress is kept for the next save", path_.c_str(),
                 reason.c_str());
    return false;
  }
  writes = {};
  return true;
}

KeyValueStore::Connection KeyValueStore::Connect(bool load, std::string& reason) {
  if (Exists(path_.string() + "-journal")) PlayBackJournal(path_);
  int rc = SQLITE_OK;
  Connection connection = ConnectWith(SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, load, reason, rc);
  int primary = rc & 0xff;
  if (connection != Connection::Unavailable || (primary != SQLITE_READONLY && primary != SQLITE_CANTOPEN)) {
    return connection;
  }
  // A file in a folder that cannot be written to can still be read when asked for reading only,
  // so its progress is shown and saves report that they fail. Without a -wal file SQLite needs to
  // be told the file will not change (it cannot make the -shm index); with one, that would skip
  // the -wal's saves, so it is not done.
  std::string readOnlyReason;
  Connection readOnly = ConnectWith(SQLITE_OPEN_READONLY, load, readOnlyReason, rc);
  if (readOnly == Connection::Unavailable && !Exists(path_.string() + "-wal")) {
    readOnly = ConnectWith(SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, load, readOnlyReason, rc, /*immutable=*/true);
  }
  if (readOnly != Connection::Unavailable) {
    reason = readOnlyReason;
    return readOnly;
  }
  return connection;
}

KeyValueStore::Connection KeyValueStore::ConnectWith(int flags, bool load, std::string& reason, int& rc,
                                                      bool immutable) {
  assert(db_ == nullptr && "KeyValueStore::Connect while connected");
  sqlite3* db = nullptr;
  std::string name = immutable ? FileUri(path_) + "?immutable=1" : path_.string();
  // A link put in place of the file later in the session is refused by SQLite itself.
  rc = sqlite3_open_v2(name.c_str(), &db, flags | SQLITE_OPEN_NOFOLLOW, nullptr);
  if (rc != SQLITE_OK) {
    reason = Describe(db, rc);
    sqlite3_close_v2(db);
    return Connection::Unavailable;
  }
  db_ = db;
  sqlite3_extended_result_codes(db_, 1);
  sqlite3_busy_timeout(db_, kBusyTimeoutMs);
  // Until the file has passed its checks, closing must not fold the -wal file into it or delete
  // it: a damaged file is set aside with its side files as they were.
  sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);

  auto fail = [&](const CheckResult& result) {
    reason = result.problem;
    rc = result.rc;
    Disconnect();
    return IsDamage(result.rc) ? Connection::Damaged : Connection::Unavailable;
  };

  CheckResult result = CheckIntegrity(db_);
  if (!result.problem.empty()) return fail(result);
  // A header with a write version above 2 makes SQLite open the file for reading only, and say
  // nothing: every save of the session would then fail. The check has read the header by now.
  if ((flags & SQLITE_OPEN_READWRITE) != 0 && sqlite3_db_readonly(db_, "main") == 1 && MayWrite(path_)) {
    return fail({SQLITE_NOTADB, "its header allows reading only, which this store never writes"});
  }
  bool hasTable = false;
  result = CheckLayout(db_, hasTable);
  if (!result.problem.empty()) return fail(result);

  if (load && hasTable) {
    Values loaded;
    int skipped = 0;
    {
      Statement select(db_, "SELECT key, value FROM kv");
      if (!select.Prepared()) return fail({select.PrepareResult(), Describe(db_, select.PrepareResult())});
      while ((rc = sqlite3_step(select.get())) == SQLITE_ROW) {
        sqlite3_stmt* s = select.get();
        // Only what this store writes is taken: text keys and integers that fit an int. Other
        // entries (written by hand or by another program) read as absent.
        sqlite3_int64 value = sqlite3_column_int64(s, 1);
        if (sqlite3_column_type(s, 0) != SQLITE_TEXT || sqlite3_column_type(s, 1) != SQLITE_INTEGER ||
            value < INT_MIN || value > INT_MAX) {
          ++skipped;
          continue;
        }
        loaded.insert_or_assign(ColumnText(s, 0), static_cast<int>(value));
      }
      if (rc != SQLITE_DONE) return fail({rc, Describe(db_, rc)});
    }
    if (skipped > 0) {
      Log::Warning("KeyValueStore: %s: ignored %d entries that are not integers under text keys", path_.c_str(),
                   skipped);
    }
    values_ = std::move(loaded);
  }

  // WAL with a sync at every commit: a commit that returned is on disk, and a crash in the middle
  // of one leaves the previous save intact. A read-only file keeps its mode; its saves fail.
  sqlite3_exec(db_, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr);
  sqlite3_exec(db_, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr);
  sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
  return Connection::Open;
}

bool KeyValueStore::Commit(const Writes& writes, std::string& reason) {
  bool ok = Exec(db_, "BEGIN IMMEDIATE", reason) && Exec(db_, kCreateTable, reason) &&
            (!writes.deleteAll || Exec(db_, "DELETE FROM kv", reason));
  if (ok && !writes.sets.empty()) {
    Statement upsert(db_,
                     "INSERT INTO kv(key, value) VALUES(?1, ?2) "
                     "ON CONFLICT(key) DO UPDATE SET value = excluded.value");
    if (!upsert.Prepared()) {
      reason = Describe(db_, upsert.PrepareResult());
      ok = false;
    }
    for (auto it = writes.sets.begin(); ok && it != writes.sets.end(); ++it) {
      sqlite3_stmt* s = upsert.get();
      sqlite3_bind_text(s, 1, it->first.data(), static_cast<int>(it->first.size()), SQLITE_STATIC);
      sqlite3_bind_int(s, 2, it->second);
      int rc = sqlite3_step(s);
      if (rc != SQLITE_DONE) {
        reason = Describe(db_, rc);
        ok = false;
      }
      sqlite3_reset(s);
    }
  }
  ok = ok && Exec(db_, "COMMIT", reason);
  if (!ok && sqlite3_get_autocommit(db_) == 0) {
    sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
  }
  return ok;
}

void KeyValueStore::SetAsideDamagedFile(const std::string& reason) {
  std::string base = path_.string() + ".corrupt-" + TimeStamp();
  std::string aside = base;
  for (int n = 2; Exists(aside) || Exists(aside + "-wal"); ++n) aside = base + "-" + std::to_string(n);

  std::error_code ec;
  fs::rename(path_, aside, ec);
  if (!ec) {
    // A stale -wal left next to a new save.db would be replayed into it, so a side file that
    // cannot be moved blocks saving just as the main file would.
    for (const char* suffix : kSideFileSuffixes) {
      fs::path side = path_.string() + suffix;
      if (!Exists(side)) continue;
      std::error_code sideError;
      fs::rename(side, aside + suffix, sideError);
      if (sideError && !ec) ec = sideError;
    }
  }
  if (ec) {
    refusal_ = "it is damaged and could not be moved aside, so it is left as it is";
    Log::Warning(
                 "KeyValueStore: %s is damaged (%s) and could not be moved aside (%s); starting with an empty store, "
                 "and this session will not save",
                 path_.c_str(), reason.c_str(), ec.message().c_str());
    return;
  }
  Log::Warning("KeyValueStore: %s is damaged (%s); kept it as %s and starting with an empty store",
               path_.c_str(), reason.c_str(), aside.c_str());
}

void KeyValueStore::Disconnect() {
  if (db_ == nullptr) return;
  sqlite3_close_v2(db_);
  db_ = nullptr;
}

}  // namespace lf
