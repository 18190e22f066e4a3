// Fuzz target body: the input as a level layout resource, through every check and, where a
// check passes, the readers that trust it.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "game/levels/layout_parser.h"

namespace fuzz {

inline void LayoutText(const std::uint8_t* data, std::size_t size) {
    using game::LayoutParser;
    auto tokens = LayoutParser::Split(std::string_view(reinterpret_cast<const char*>(data), size));
    std::string error;
    if (LayoutParser::CheckNormal(tokens, "fuzz", error)) {
        int rows = LayoutParser::BonusRows(tokens);
        int balls = LayoutParser::BallCount(tokens);
        if (rows < 0 || rows > LayoutParser::kMaxBonusRows || balls < 0 ||
            balls > LayoutParser::kMaxBalls)
            __builtin_trap();
    } else if (error.empty()) {
        __builtin_trap();  // a refusal names the resource and the token
    }
    error.clear();
    if (LayoutParser::CheckSpecial(tokens, "fuzz", error)) {
        auto s = LayoutParser::SpecialOf(tokens);
        if (s.perRow < 0 || s.perRow > LayoutParser::kMaxSpecialSide || s.perCol < 0 ||
            s.perCol > LayoutParser::kMaxSpecialSide)
            __builtin_trap();
    }
    for (int rows : {1, 3, 60}) LayoutParser::CheckBonus(tokens, rows, "fuzz", error);
    LayoutParser::Check100Map(tokens, "fuzz", error);
    for (const std::string& t : tokens) {
        game::LayoutCell cell;
        LayoutParser::ParseCell(t, cell, nullptr);
        LayoutParser::Number(t);
    }
}

}  // namespace fuzz
