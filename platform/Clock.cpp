/*
 * Keeps events in a map ordered by due time and then id, with a second map from id to due time so
 * that cancel can rebuild the key.
 */
#include "platform/Clock.h"

namespace platform {

Clock::EventId Clock::schedule(Micros at, std::function<void()> fn) {
  if (at < now_) at = now_;
  EventId id = nextId_++;
  events_.emplace(Key{at, id}, std::move(fn));
  index_.emplace(id, at);
  return id;
}

void Clock::cancel(EventId id) {
  auto it = index_.find(id);
  if (it == index_.end()) return;
  events_.erase(Key{it->second, id});
  index_.erase(it);
}

void Clock::advanceTo(Micros target) {
  while (!events_.empty()) {
    auto first = events_.begin();
    if (first->first.first > target) break;
    now_ = first->first.first;
    // Both entries go before the call, so the handler may schedule or cancel events, its own id
    // included.
    auto fn = std::move(first->second);
    index_.erase(first->first.second);
    events_.erase(first);
    fn();
  }
  if (target > now_) now_ = target;
}

Micros Clock::nextDue() const { return events_.empty() ? -1 : events_.begin()->first.first; }

}  // namespace platform
