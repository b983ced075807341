#pragma once
// KeyValueStore: integers under string keys, kept in the SQLite file save.db of a data folder.
// Writes stay in memory until Save(), which commits all of them in one transaction, so the
// file only ever holds the state of some save point, and a Save() that returned true survives
// a crash. A file that cannot be used never stops the game: the store says so once and starts
// empty, and a damaged file is kept aside rather than deleted. Main thread only.
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <string_view>

struct sqlite3;

namespace lf {

class KeyValueStore {
 public:
  static constexpr const char* kFileName = "save.db";

  // An empty store that lives only in memory: Save() always succeeds and keeps nothing past the
  // process.
  KeyValueStore();
  // The store in `dataDirectory`/save.db. A missing file is an empty store; the file is made by
  // the first Save(), and an empty one beside a journal (a first save that was cut short) is an
  // empty store too. A damaged file (not a database, too short to be one, failing its integrity
  // check, with another layout, of a file format SQLite cannot read, or with a header that lets it be
  // opened for reading only) is renamed to save.db.corrupt-<UTC time>, with its -wal/-shm
  // side files, and the store starts empty. A file that exists but cannot be opened, or that is a
  // symbolic link, is left alone and never written over.
  explicit KeyValueStore(const std::filesystem::path& dataDirectory);
  // Writes not yet saved are dropped, as they would be by a crash.
  ~KeyValueStore();
  KeyValueStore(const KeyValueStore&) = delete;
  KeyValueStore& operator=(const KeyValueStore&) = delete;

  // The value under `key`, counting writes not yet saved; `defaultValue` when absent.
  int GetInt(std::string_view key, int defaultValue) const;
  void SetInt(std::string_view key, int value);
  bool HasKey(std::string_view key) const;
  // Empties the store; like any write it reaches the file at the next Save().
  void DeleteAll();
  // Commits every write since the last successful Save() in one transaction. On failure (disk
  // full, read-only folder, a file it must not touch) it logs one line and returns false; the
  // writes stay pending and readable and go with the next Save(), and the file keeps what it
  // held. True when there was nothing to write.
  bool Save();

  // The writes of one save point, or of several taken together.
  struct Writes {
    std::map<std::string, int, std::less<>> sets;
    bool deleteAll = false;  // before the sets

    bool Empty() const { return !deleteAll && sets.empty(); }
    // `later` on top of these.
    void Absorb(Writes later);
  };

  // Saving from another thread (Store does it through its background writer): TakeWrites() on
  // the store's own thread ends a save point there, as Save() would, and hands its writes over;
  // HandOver() and CommitHandedOver(), on one other thread, add them to the ones not yet in the
  // file and commit those in one transaction, with Save()'s failures and log lines. Reads stay
  // on the store's thread and see every write at once. Save() is not called meanwhile.
  Writes TakeWrites();
  void HandOver(Writes writes);
  // False when the writes could not reach the file; they stay for the next commit.
  bool CommitHandedOver();

  bool HasPendingWrites() const { return !pending_.Empty(); }
  // save.db in the data folder; empty for a memory store.
  const std::filesystem::path& FilePath() const { return path_; }

 private:
  enum class Connection { Open, Damaged, Unavailable };
  using Values = std::map<std::string, int, std::less<>>;

  // Opens and checks the file; on Open, db_ is set and, when `load` is true, values_ holds the
  // file's entries. `reason` says what went wrong otherwise.
  Connection Connect(bool load, std::string& reason);
  // One attempt with sqlite3_open_v2 `flags`; `rc` is the SQLite result of the failing step.
  // `immutable` promises SQLite that nobody changes the file while it is open.
  Connection ConnectWith(int flags, bool load, std::string& reason, int& rc, bool immutable = false);
  // True, having said so, when save.db or one of its side files is a symbolic link: the store
  // then reads nothing and refuses to save, so the link's target is never touched.
  bool RefuseSymbolicLinks();
  // Commits `writes` and empties it; on failure (logged) it keeps them.
  bool WriteOut(Writes& writes);
  bool Commit(const Writes& writes, std::string& reason);
  void SetAsideDamagedFile(const std::string& reason);
  void Disconnect();

  std::filesystem::path path_;
  sqlite3* db_ = nullptr;
  // Set when the file on disk holds progress this store could not read: writing to it would
  // replace that progress, so saves are refused for the rest of the session.
  std::string refusal_;
  Values values_;  // what reads see: the file's entries with the pending writes applied
  Writes pending_;
  Writes handedOver_;  // the other thread's: taken writes not yet in the file
};

}  // namespace lf
