#pragma once
// Connection: the one handle to an entry in a multicast list (a bus handler, a click listener,
// a notification's listener). Its owner keeps it while it listens; dropping it, or calling
// Disconnect, removes the entry. It stays harmless once its list is gone: it then removes
// nothing. Move-only, since two handles to one entry could not both own it. An empty one
// (default made, moved from, or disconnected) does nothing. For the main thread only.
#include <cstdint>
#include <utility>

namespace lf {

template <class Entry>
class MulticastList;

class Connection {
 public:
  Connection() = default;
  Connection(Connection&& other) noexcept
      : target_(std::exchange(other.target_, nullptr)), drop_(other.drop_), id_(other.id_) {}
  Connection& operator=(Connection&& other) noexcept {
    if (this != &other) {
      Disconnect();
      target_ = std::exchange(other.target_, nullptr);
      drop_ = other.drop_;
      id_ = other.id_;
    }
    return *this;
  }
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;
  ~Connection() { Disconnect(); }

  void Disconnect() {
    if (void* target = std::exchange(target_, nullptr)) drop_(target, id_);
  }
  // True until it is disconnected or moved from; its list may be gone all the same.
  bool Held() const { return target_ != nullptr; }

 private:
  template <class Entry>
  friend class MulticastList;
  using Drop = void (*)(void* target, uint32_t id);
  Connection(void* target, Drop drop, uint32_t id) : target_(target), drop_(drop), id_(id) {}

  void* target_ = nullptr;  // the list's storage, which lives while a connection names it
  Drop drop_ = nullptr;
  uint32_t id_ = 0;
};

}  // namespace lf
