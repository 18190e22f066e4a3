/*
 * Keeps the times of recent failed log-ins per account and per address, and works out from them
 * how long the next try must wait. Callers ask Wait first, then report the result through Failed
 * or Succeeded.
 */
#include "accounts/login_throttle.h"

#include <algorithm>

namespace rb {

// Drops failures that have left the window, then looks at the oldest one left. With limit 5,
// window 900 and failures at 0, 10, 20, 30 and 40, a try at 100 waits 0 + 900 - 100 = 800 seconds.
// The caller must hold mutex_.
int64_t LoginThrottle::WaitFor(std::deque<int64_t>& failures, int64_t now) const {
  while (!failures.empty() && failures.front() + window_ <= now) failures.pop_front();
  if (static_cast<int>(failures.size()) < limit_) return 0;
  return failures.front() + window_ - now;
}

int64_t LoginThrottle::Wait(const std::string& account, const std::string& address, int64_t now) {
  std::lock_guard lock(mutex_);
  int64_t wait = 0;
  if (auto it = accounts_.find(account); it != accounts_.end()) wait = std::max(wait, WaitFor(it->second, now));
  // An address is allowed more failures than one account: players share addresses.
  if (auto it = addresses_.find(address); it != addresses_.end()) {
    auto& failures = it->second;
    while (!failures.empty() && failures.front() + window_ <= now) failures.pop_front();
    if (static_cast<int>(failures.size()) >= limit_ * 10) wait = std::max(wait, failures.front() + window_ - now);
  }
  return wait;
}

void LoginThrottle::Failed(const std::string& account, const std::string& address, int64_t now) {
  std::lock_guard lock(mutex_);
  auto push = [&](std::deque<int64_t>& failures, size_t cap) {
    failures.push_back(now);
    while (failures.size() > cap) failures.pop_front();
  };
  // Only the newest `limit_` times matter for the wait, so older ones are dropped.
  push(accounts_[account], static_cast<size_t>(limit_));
  push(addresses_[address], static_cast<size_t>(limit_) * 10);
  // Keep the tables from growing without bound under a spray of names.
  if (accounts_.size() > 100000) accounts_.clear();
  if (addresses_.size() > 100000) addresses_.clear();
}

void LoginThrottle::Succeeded(const std::string& account) {
  std::lock_guard lock(mutex_);
  // The address keeps its failures.
  accounts_.erase(account);
}

}  // namespace rb
