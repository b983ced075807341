#pragma once
// Runtime: the one owner of the state that outlives a scene: frame time, the screen, the store,
// the random generator, audio, input, the service clients, the bus and the game's shared
// values. Each piece is a service of the runtime, made on first use and destroyed with it; the
// static entry points the game calls (Time::DeltaTime, Store::GetInt, Random::Range, ...) are
// façades onto the current runtime's services. A session makes one for a run, a test gets a
// fresh one, so nothing a run or a test leaves behind reaches the next.
//
//   - constructed: it becomes the current runtime; the one current before stays aside until
//     this one ends (runtimes nest, newest first).
//   - Get<T>(): the current runtime's one T, made with T's default constructor the first time.
//   - destroyed: its services go, newest first, while it is still current (a service's
//     destructor may use older services); then the runtime before it is current again.
//
// Code that runs under no runtime of its own (a benchmark's setup, a fuzzer) uses the
// process's base runtime, made on first use and never ended. Main thread only.
//
// What stays process-wide on purpose: the tables of types (component registry, asset kinds,
// event class ids) and the object slot table, because templates loaded from content are shared
// by every runtime that plays them.
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace lf {

class Runtime {
 public:
  Runtime();
  ~Runtime();
  Runtime(const Runtime&) = delete;
  Runtime& operator=(const Runtime&) = delete;

  static Runtime& Current() { return s_current ? *s_current : Base(); }

  // Current().Get<T>() and Current().Find<T>() for the façades' hot paths: a hit costs a compare
  // and a load.
  template <class T>
  static T& Service() {
    if (Cached<T>::serial == s_currentSerial) [[likely]]
      return *Cached<T>::object;
    return Current().GetUncached<T>();
  }
  template <class T>
  static T* FindService() {
    if (Cached<T>::serial == s_currentSerial) [[likely]]
      return Cached<T>::object;
    return FindUncached<T>();
  }

  template <class T>
  T& Get() {
    if (Cached<T>::serial == serial_) [[likely]]
      return *Cached<T>::object;
    return GetUncached<T>();
  }
  // The T made so far, or null: for a façade that must not make one (a broadcast before the
  // first subscription, a close with nothing open).
  template <class T>
  T* Find() const {
    if (Cached<T>::serial == serial_) [[likely]]
      return Cached<T>::object;
    const size_t index = IndexOf<T>();
    T* found = index < services_.size() ? static_cast<T*>(services_[index].object) : nullptr;
    if (found) Remember(found);
    return found;
  }

  // Services made so far, for tests of the runtime.
  size_t ServiceCount() const { return order_.size(); }

 private:
  struct Slot {
    void* object = nullptr;
    void (*destroy)(void*) = nullptr;
  };

  // The last runtime to hand out each type's service, by serial, so that a façade's lookup is a
  // compare and a load. Serials are never reused, so a cache entry of an ended runtime (or of
  // one ending: it takes a new serial first) never matches.
  template <class T>
  struct Cached {
    static inline uint64_t serial = 0;
    static inline T* object = nullptr;
  };

  static Runtime& Base();
  static size_t NextIndex();
  static uint64_t NextSerial();

  template <class T>
  void Remember(T* object) const {
    Cached<T>::serial = serial_;
    Cached<T>::object = object;
  }

  template <class T>
  [[gnu::noinline]] static T* FindUncached() {
    return Current().Find<T>();
  }

  template <class T>
  [[gnu::noinline]] T& GetUncached() {
    const size_t index = IndexOf<T>();
    T* object = index < services_.size() ? static_cast<T*>(services_[index].object) : nullptr;
    if (!object) object = &Make<T>(index);
    Remember(object);
    return *object;
  }

  template <class T>
  static size_t IndexOf() {
    static const size_t index = NextIndex();
    return index;
  }

  template <class T>
  T& Make(size_t index) {
    if (services_.size() <= index) services_.resize(index + 1);
    T* made = new T();
    // The constructor may have made other services (and grown the table) meanwhile.
    services_[index] = {made, [](void* p) { delete static_cast<T*>(p); }};
    order_.push_back(index);
    return *made;
  }

  static inline Runtime* s_current = nullptr;
  // The current runtime's serial; kNoSerial while none is, which no cache entry holds.
  static constexpr uint64_t kNoSerial = UINT64_MAX;
  static inline uint64_t s_currentSerial = kNoSerial;
  uint64_t serial_;
  Runtime* previous_;
  std::vector<Slot> services_;  // by service index
  std::vector<size_t> order_;   // indices in the order made, so they go newest first
};

}  // namespace lf
