#pragma once
// ClipSlot<T>: the rendered samples an asset owns (a sound's clip, a track's loop). Copying the
// asset copies its recipe but not the samples, which the copy renders again when it is played.
// T's destructor must be visible where the slot is destroyed.
#include <memory>

namespace lf {

template <class T>
class ClipSlot {
 public:
  ClipSlot() = default;
  ClipSlot(const ClipSlot&) {}
  ClipSlot& operator=(const ClipSlot&) {
    value_.reset();
    return *this;
  }

  T* Get() const { return value_.get(); }
  void Set(std::unique_ptr<T> value) { value_ = std::move(value); }

 private:
  std::unique_ptr<T> value_;
};

}  // namespace lf
