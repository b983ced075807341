#include "engine/runtime/Runtime.h"

namespace lf {

Runtime::Runtime() : serial_(NextSerial()), previous_(s_current) {
  s_current = this;
  s_currentSerial = serial_;
}

Runtime::~Runtime() {
  assert(s_current == this && "Runtime: runtimes end newest first");
  // A service's destructor may still reach older services, and even make one: the table is
  // read afresh at each step, and no cached lookup points at a service that has gone.
  serial_ = s_currentSerial = NextSerial();
  while (!order_.empty()) {
    const size_t index = order_.back();
    order_.pop_back();
    Slot slot = services_[index];
    services_[index] = {};
    slot.destroy(slot.object);
  }
  s_current = previous_;
  s_currentSerial = previous_ ? previous_->serial_ : kNoSerial;
}

Runtime& Runtime::Base() {
  // Reached only while no runtime is current, so the base becomes current, under every runtime
  // made later. Never ended: code outside any runtime may run until the process exits.
  static Runtime* base = new Runtime();
  return *base;
}

uint64_t Runtime::NextSerial() {
  static uint64_t next = 0;
  return ++next;
}

size_t Runtime::NextIndex() {
  static size_t next = 0;
  return next++;
}

}  // namespace lf
