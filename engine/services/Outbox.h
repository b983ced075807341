#pragma once
// Outbox: the reports on their way to the outside services, in the SQLite file outbox.db of
// the data directory (WAL, synchronous FULL: a report that Add() accepted survives a crash or
// a power cut). The game (whose adds run on its background writer) and the sender each open
// their own Outbox on the file, in their role. Reports of one service come out in the order
// they were added; one that a collector refused for good is set aside: kept and counted, never
// sent again. Each report is stored with a checksum, and one that fails it is set aside instead
// of sent.
//   - opening: a symbolic link in place of the file or a side file is refused (the outbox is
//     then closed); the game's connection checks the whole file. A damaged file is moved aside
//     (outbox.db.damaged) and an empty one starts. An older file gains its checksums.
//   - every call: damage that a call meets is dealt with the same way, by whichever
//     connection meets it; a connection whose file was moved aside by the other follows to the
//     new one. Any other failure is logged and the call returns false or nothing.
//   - BeginGroup() to CommitGroup(): Add() adds each report in a savepoint of the group's one
//     transaction; a group that met damage commits nothing.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace lf {

class Outbox {
 public:
  static constexpr const char* kFileName = "outbox.db";

  struct Report {
    int64_t seq = 0;  // the order of adding; never reused
    std::string id;
    std::string body;
  };

  // Game: opens first and may move a damaged file aside; it never checkpoints the WAL into the
  // file, so adding a report, or a group of them, costs one sync. Sender: opens after it, and checkpoints, after its
  // own writes and on Checkpoint().
  enum class Role { Game, Sender };

  Outbox(std::filesystem::path file, Role role);
  ~Outbox();
  Outbox(const Outbox&) = delete;
  Outbox& operator=(const Outbox&) = delete;

  bool IsOpen() const { return db_ != nullptr; }
  // After a failed open (a full disk, a folder not yet there): tries again, quietly when it
  // fails again; true once the outbox is open.
  bool Reopen();

  // Adds a report of `service`, then, when that makes more than `maxReports` of them, drops
  // its oldest down to 99 % of `maxReports`, in one transaction; `dropped` is how many went.
  // Inside a group it is part of the group's transaction, and a failed add leaves the group's
  // other adds as they were.
  bool Add(std::string_view service, std::string_view id, std::string_view body, int64_t maxReports,
           int64_t& dropped);
  // The oldest report of `service` that is not set aside.
  std::optional<Report> Next(std::string_view service);
  // True once the report is gone (removed, or dropped meanwhile); false when the file failed.
  bool Remove(int64_t seq);
  // True once the report is aside (or gone); false when the file failed.
  bool SetAside(int64_t seq);

  // The adds between these commit together, with one sync. A failed commit (logged, or after
  // damage) drops them all.
  bool BeginGroup();
  bool CommitGroup();

  // Copies what the WAL holds into the file, without waiting for the other connection; keeps
  // the WAL small while no report leaves (a collector down for days).
  void Checkpoint();

  int64_t Pending(std::string_view service);
  int64_t SetAsideCount(std::string_view service);

  const std::filesystem::path& Path() const { return path_; }

 private:
  struct FileId {
    uint64_t device = 0;
    uint64_t inode = 0;
    bool operator==(const FileId&) const = default;
  };

  bool Open(bool logFailure);
  bool RefuseSymbolicLinks(bool logFailure);
  // Opens, checks (the game's role) and prepares the file; `damaged` when its content is bad.
  bool Connect(std::string& reason, bool& damaged);
  bool Check(std::string& reason, bool& damaged);
  bool AddChecksums(std::string& reason, bool& damaged);
  void Disconnect();
  void MoveDamagedAside(const std::string& reason);
  // Before each call: deals with damage met earlier, follows a file moved aside; true when open.
  bool Ready();
  void SetAsideAndStartAgain();
  bool AddOnce(std::string_view service, std::string_view id, std::string_view body, int64_t maxReports,
               int64_t& dropped);
  bool Execute(const char* sql);
  sqlite3_stmt* Prepared(sqlite3_stmt*& slot, const char* sql);
  int64_t CountWhere(sqlite3_stmt*& slot, const char* sql, std::string_view service);
  bool DropOldest(std::string_view service, int64_t maxReports, int64_t& dropped);
  bool SetAsideRow(int64_t seq);
  bool Fail(const char* what);

  std::filesystem::path path_;
  Role role_;
  sqlite3* db_ = nullptr;
  FileId file_;
  bool damageMet_ = false;
  std::string damage_;
  sqlite3_stmt* insert_ = nullptr;
  sqlite3_stmt* next_ = nullptr;
  sqlite3_stmt* remove_ = nullptr;
  sqlite3_stmt* setAside_ = nullptr;
  sqlite3_stmt* count_ = nullptr;
  sqlite3_stmt* pending_ = nullptr;
  sqlite3_stmt* setAsideCount_ = nullptr;
  sqlite3_stmt* drop_ = nullptr;
  // Per service, at least its number of reports: other connections only ever remove, so the
  // exact count is needed only once this passes the cap.
  std::map<std::string, int64_t, std::less<>> countAtMost_;
};

}  // namespace lf
