#pragma once
#include <chrono>
#include <cstdint>
#include <functional>

namespace rb {

// Seconds since the epoch. Services take it as a function so a test can move time on.
using Clock = std::function<int64_t()>;

inline Clock SystemClock() {
  return [] {
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
  };
}

}  // namespace rb
