#pragma once
// Store: the process-wide key-value store the game reads and writes its progress through.
// Until Open() it is an empty store in memory, so code and tests that never open a file still
// work. The rules of KeyValueStore apply: writes are pending until Save(). Main thread only.
#include <filesystem>
#include <functional>
#include <string_view>

#include "engine/store/KeyValueStore.h"

namespace lf {

class Store {
 public:
  Store() = delete;

  // Switches to save.db in `dataDirectory` (see KeyValueStore for missing and damaged files).
  // Pending writes of the previous store are dropped.
  static void Open(const std::filesystem::path& dataDirectory);
  // Switches to a fresh empty store in memory (tests).
  static void UseMemory();
  // Closes the file, dropping pending writes; the store is then empty and in memory again.
  static void Close();

  static int GetInt(std::string_view key, int defaultValue);
  static void SetInt(std::string_view key, int value);
  // A float kept as the integer with the same bits, so it comes back exactly. The caller checks
  // the range: a key that held an integer reads as whatever float those bits make, even NaN.
  static float GetFloat(std::string_view key, float defaultValue);
  static void SetFloat(std::string_view key, float value);
  static bool HasKey(std::string_view key);
  static void DeleteAll();
  // False when the writes could not reach the file; they stay pending (see KeyValueStore::Save).
  static bool Save();
  // Called after every save that reached the file: a platform whose files live in memory until
  // flushed (a browser's storage) flushes them here. Empty by default.
  static void SetOnSaved(std::function<void()> onSaved);

  // The store in use, for the few callers that need more than the calls above.
  static KeyValueStore& Current();
};

}  // namespace lf
