/*
 * Mirrors bus subscriptions in a local list, so teardown can replay each one as a removal.
 */
#include "game/core/EventSubscriptions.h"

#include <algorithm>

namespace lf {

void EventSubscriptions::Record(EventClassId cls, const event_detail::Adapter& adapter) {
  event_detail::AddAdapter(cls, adapter);
  auto same = [&](const Subscription& s) { return s.cls == cls && s.adapter.SameHandler(adapter); };
  // The bus ignores a repeated handler, so recording it once keeps Count in step.
  if (std::none_of(records_.begin(), records_.end(), same)) records_.push_back({cls, adapter});
}

void EventSubscriptions::RemoveAll() {
  for (const Subscription& s : records_) event_detail::RemoveAdapter(s.cls, s.adapter);
  records_.clear();
}

}  // namespace lf
