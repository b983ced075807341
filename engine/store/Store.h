#pragma once
// Store: the process-wide key-value store the game reads and writes its progress through.
// Until Open() it is an empty store in memory, so code and tests that never open a file still
// work. The rules of KeyValueStore apply: writes are pending until Save(). A save of a file
// store hands its writes to the runtime's BackgroundWriter and returns: the game thread never
// waits on the disk for it. Saves reach the file in order, each whole, those handed over while
// the writer is busy together, so a kill at any moment leaves the file with the last save the
// writer finished or the one it was writing. Flush() waits for them. Main thread only.
#include <filesystem>
#include <functional>
#include <string_view>

#include "engine/store/KeyValueStore.h"

namespace lf {

class Store {
 public:
  Store() = delete;

  // Switches to save.db in `dataDirectory` (see KeyValueStore for missing and damaged files).
  // Saves of the previous store are flushed; its pending writes are dropped.
  static void Open(const std::filesystem::path& dataDirectory);
  // Switches to a fresh empty store in memory (tests).
  static void UseMemory();
  // Flushes the saves and closes the file, dropping pending writes; the store is then empty and
  // in memory again.
  static void Close();

  static int GetInt(std::string_view key, int defaultValue);
  static void SetInt(std::string_view key, int value);
  // A float kept as the integer with the same bits, so it comes back exactly. The caller checks
  // the range: a key that held an integer reads as whatever float those bits make, even NaN.
  static float GetFloat(std::string_view key, float defaultValue);
  static void SetFloat(std::string_view key, float value);
  static bool HasKey(std::string_view key);
  static void DeleteAll();
  // Ends a save point. A memory store: false never. A file store: true once the writes are
  // handed over; one that cannot reach the file is logged and goes again with the next save.
  static bool Save();
  // Waits until every save so far has been written (with whatever else the writer holds);
  // false when the writes could not reach the file. For quitting and pausing.
  static bool Flush();
  // Called after every save that reached the file, on the writer's thread: a platform whose
  // files live in memory until flushed (a browser's storage) flushes them here. Empty by default.
  static void SetOnSaved(std::function<void()> onSaved);

  // The store in use, for the few callers that need more than the calls above.
  static KeyValueStore& Current();
};

}  // namespace lf
