// Fuzz target body: the input as an answer from the game's backend, read as each record; a
// progress record that reads is written back and must read again to the same text.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/platform/log.h"
#include "game/online/wire_records.h"

namespace fuzz {

inline void WireRecordsText(const std::uint8_t* data, std::size_t size) {
    static bool quiet = (eng::Log::SetEcho(false), true);
    (void)quiet;
    using game::WireRecords;
    const std::string text(reinterpret_cast<const char*>(data), size);
    WireRecords::ReadRoot(text);
    WireRecords::ReadLeaderBoardRoot(text);
    if (auto all = WireRecords::ReadAllData(text)) {
        std::string written = WireRecords::Write(all->data);
        auto again = WireRecords::ReadAllData("{\"data\":" + written + "}");
        if (!again || WireRecords::Write(again->data) != written) __builtin_trap();
    }
    eng::Log::Take();
}

}  // namespace fuzz
