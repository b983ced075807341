#include "engine/store/Store.h"

#include <cstdint>
#include <memory>
#include <utility>

#include "engine/math/BitCast.h"
#include "engine/runtime/Runtime.h"

namespace lf {

namespace {

struct OpenStore {
  std::unique_ptr<KeyValueStore> store;
  std::function<void()> onSaved;
};
std::unique_ptr<KeyValueStore>& Instance() { return Runtime::Service<OpenStore>().store; }

}  // namespace

void Store::Open(const std::filesystem::path& dataDirectory) {
  // The old store goes first, so that a reopen of the same folder sees a closed file.
  Instance().reset();
  Instance() = std::make_unique<KeyValueStore>(dataDirectory);
}

void Store::UseMemory() { Instance() = std::make_unique<KeyValueStore>(); }

void Store::Close() { UseMemory(); }

KeyValueStore& Store::Current() {
  // Before Open(), and should opening ever throw, the game still gets a working (memory) store.
  if (!Instance()) Instance() = std::make_unique<KeyValueStore>();
  return *Instance();
}

int Store::GetInt(std::string_view key, int defaultValue) { return Current().GetInt(key, defaultValue); }
void Store::SetInt(std::string_view key, int value) { Current().SetInt(key, value); }
float Store::GetFloat(std::string_view key, float defaultValue) {
  if (!HasKey(key)) return defaultValue;
  return BitCast<float>(static_cast<int32_t>(GetInt(key, 0)));
}
void Store::SetFloat(std::string_view key, float value) { SetInt(key, BitCast<int32_t>(value)); }
bool Store::HasKey(std::string_view key) { return Current().HasKey(key); }
void Store::DeleteAll() { Current().DeleteAll(); }
bool Store::Save() {
  if (!Current().Save()) return false;
  if (const auto& onSaved = Runtime::Service<OpenStore>().onSaved) onSaved();
  return true;
}

void Store::SetOnSaved(std::function<void()> onSaved) { Runtime::Service<OpenStore>().onSaved = std::move(onSaved); }

}  // namespace lf
