#pragma once
// Slows down password guessing: after `limit` failed log-ins within `window` seconds for one
// account name or from one address, further tries are refused until the oldest failure ages
// out. Kept in memory: a restart forgives, which is acceptable for a slow-down.
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <unordered_map>

namespace rb {

class LoginThrottle {
 public:
  LoginThrottle(int limit, int64_t window) : limit_(limit), window_(window) {}
  // Seconds to wait before the next try is heard; 0 when it may go ahead.
  int64_t Wait(const std::string& account, const std::string& address, int64_t now);
  void Failed(const std::string& account, const std::string& address, int64_t now);
  void Succeeded(const std::string& account);

 private:
  int64_t WaitFor(std::deque<int64_t>& failures, int64_t now) const;
  int limit_;
  int64_t window_;
  std::mutex mutex_;
  std::unordered_map<std::string, std::deque<int64_t>> accounts_;
  std::unordered_map<std::string, std::deque<int64_t>> addresses_;
};

}  // namespace rb
