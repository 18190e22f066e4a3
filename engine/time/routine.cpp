#include "engine/time/routine.h"

#include <exception>

#include "engine/platform/log.h"
#include "engine/time/time.h"

namespace eng {

void Routine::promise_type::unhandled_exception() {
    // Game code throws no exceptions; one escaping a routine ends that routine only.
    try {
        throw;
    } catch (const std::exception& e) {
        Log::Error(std::string("routine ended by exception: ") + e.what());
    } catch (...) {
        Log::Error("routine ended by an unknown exception");
    }
}

WaitForSeconds::WaitForSeconds(float t) {
    state.kind = WaitKind::Seconds;
    state.until = Time::time() + t;
}

WaitForSecondsRealtime::WaitForSecondsRealtime(float t) {
    state.kind = WaitKind::Realtime;
    state.until = Time::unscaledTime() + t;
}

}  // namespace eng
