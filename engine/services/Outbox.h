#pragma once
// Outbox: the reports on their way to the outside services, in the SQLite file outbox.db of
// the data directory (WAL, synchronous FULL: a report that Add() accepted survives a crash or
// a power cut). The game (whose adds run on its background writer) and the sender each open
// their own Outbox on the file, in their role. Reports of one service come out
// in the order they were added; one that a collector refused for good is set aside: kept and
// counted, never sent again. A damaged file is moved aside (outbox.db.damaged) by the game's
// connection, which then starts an empty one; any other failure is logged and the call
// returns false or nothing.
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

  // Adds a report of `service`, then, when that makes more than `maxReports` of them, drops
  // its oldest down to 99 % of `maxReports`, in one transaction; `dropped` is how many went.
  // Inside a group it is part of the group's transaction, and a failed add leaves the group's
  // other adds as they were.
  bool Add(std::string_view service, std::string_view id, std::string_view body, int64_t maxReports,
           int64_t& dropped);
  // The oldest report of `service` that is not set aside.
  std::optional<Report> Next(std::string_view service);
  // False when nothing was removed (it was dropped meanwhile, or the file failed).
  bool Remove(int64_t seq);
  bool SetAside(int64_t seq);

  // The adds between these commit together, with one sync. A failed commit (logged) drops them.
  bool BeginGroup();
  bool CommitGroup();

  // Copies what the WAL holds into the file, without waiting for the other connection; keeps
  // the WAL small while no report leaves (a collector down for days).
  void Checkpoint();

  int64_t Pending(std::string_view service);
  int64_t SetAsideCount(std::string_view service);

  const std::filesystem::path& Path() const { return path_; }

 private:
  bool Connect(Role role, std::string& reason);
  void Disconnect();
  void MoveDamagedAside();
  bool Execute(const char* sql);
  sqlite3_stmt* Prepared(sqlite3_stmt*& slot, const char* sql);
  int64_t CountWhere(sqlite3_stmt*& slot, const char* sql, std::string_view service);
  bool DropOldest(std::string_view service, int64_t maxReports, int64_t& dropped);
  bool Fail(const char* what);

  std::filesystem::path path_;
  sqlite3* db_ = nullptr;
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
