#include "engine/store/Store.h"

#include <cstdint>
#include <memory>
#include <utility>

#include "engine/math/BitCast.h"
#include "engine/runtime/BackgroundWriter.h"
#include "engine/runtime/Runtime.h"

namespace lf {

namespace {

// The saves of the file store on their way to the disk: each job adds one save point's writes,
// and a group's commit writes all it got in one transaction.
class SaveGroup final : public BackgroundWriter::Target {
 public:
  void CommitGroup() override {
    saved_ = store->CommitHandedOver();
    if (saved_ && onSaved) onSaved();
  }
  // Read after a flush only.
  bool Saved() const { return saved_; }
  void Restart(KeyValueStore* next) {
    store = next;
    saved_ = true;
  }

  KeyValueStore* store = nullptr;
  std::function<void()> onSaved;

 private:
  bool saved_ = true;
};

struct OpenStore {
  ~OpenStore() { writer.Flush(); }

  // Made first, so that it goes after the store: its jobs refer to it.
  BackgroundWriter& writer = BackgroundWriter::Shared();
  std::unique_ptr<KeyValueStore> store;
  SaveGroup saves;
};
OpenStore& Opened() { return Runtime::Service<OpenStore>(); }
std::unique_ptr<KeyValueStore>& Instance() { return Opened().store; }

void Replace(std::unique_ptr<KeyValueStore> next) {
  OpenStore& opened = Opened();
  opened.writer.Flush();
  // The old store goes first, so that a reopen of the same folder sees a closed file.
  opened.store.reset();
  opened.store = std::move(next);
  opened.saves.Restart(opened.store.get());
}

}  // namespace

void Store::Open(const std::filesystem::path& dataDirectory) {
  Replace(nullptr);
  Replace(std::make_unique<KeyValueStore>(dataDirectory));
}

void Store::UseMemory() { Replace(std::make_unique<KeyValueStore>()); }

void Store::Close() { UseMemory(); }

KeyValueStore& Store::Current() {
  // Before Open(), and should opening ever throw, the game still gets a working (memory) store.
  if (!Instance()) Replace(std::make_unique<KeyValueStore>());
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
  KeyValueStore& store = Current();
  OpenStore& opened = Opened();
  if (store.FilePath().empty()) {
    if (!store.Save()) return false;
    if (opened.saves.onSaved) opened.saves.onSaved();
    return true;
  }
  opened.writer.Post([&store, writes = store.TakeWrites()] { store.HandOver(writes); }, &opened.saves);
  // Written already where the writer has no thread of its own.
  return opened.writer.mode() == BackgroundWriter::Mode::Thread || opened.saves.Saved();
}

bool Store::Flush() {
  Current();
  OpenStore& opened = Opened();
  opened.writer.Flush();
  return opened.saves.Saved();
}

void Store::SetOnSaved(std::function<void()> onSaved) {
  OpenStore& opened = Opened();
  opened.writer.Flush();  // the writer's thread reads it
  opened.saves.onSaved = std::move(onSaved);
}

}  // namespace lf
