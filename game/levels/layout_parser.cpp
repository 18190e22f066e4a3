/*
 * Turns the text of a level layout into tokens and checks a token list before a board is built
 * from it. Split makes the list, and the Check functions confirm that it is long enough and that
 * the tokens at the positions they inspect decode. BonusRows, BallCount and SpecialOf then reread
 * the same positions without reporting errors, so a check has to pass first for their zeros to be
 * ruled out. Nothing is stored between calls; a failure comes back as false plus a text.
 */
#include "game/levels/layout_parser.h"

#include <charconv>

namespace game {

namespace {

std::string Quote(std::string_view t) { return "\"" + std::string(t) + "\""; }

// "<name>: token <i> <text>: <why>"
std::string TokenError(const std::string& name, int index, std::string_view token,
                       const std::string& why) {
    return "layout " + name + ": token " + std::to_string(index) + " " + Quote(token) + ": " + why;
}

// Checks tokens from..to-1 and stops at the first bad one, so the error names the earliest fault.
// The caller must have compared the list's size with `to`, since tokens are indexed unchecked. An
// empty or negative range passes.
bool CheckCells(const std::vector<std::string>& tokens, int from, int to, const std::string& name,
                std::string& error) {
    for (int k = from; k < to; ++k) {
        LayoutCell cell;
        std::string why;
        if (!LayoutParser::ParseCell(tokens[k], cell, &why)) {
            error = TokenError(name, k, tokens[k], why);
            return false;
        }
    }
    return true;
}

// Both bounds are inclusive. As in CheckCells, `index` must already be known to lie inside the
// list.
bool CheckCount(const std::vector<std::string>& tokens, int index, int lo, int hi,
                const std::string& what, const std::string& name, std::string& error) {
    auto n = LayoutParser::Number(tokens[index]);
    if (!n) {
        error = TokenError(name, index, tokens[index],
                           what + " is not a whole number" +
                               (tokens[index].empty() ? " (the file ends with a separator?)" : ""));
        return false;
    }
    if (*n < lo || *n > hi) {
        error = TokenError(name, index, tokens[index],
                           what + " must be from " + std::to_string(lo) + " to " + std::to_string(hi));
        return false;
    }
    return true;
}

}  // namespace

// Each separator closes a token, even an empty one, and the text after the last separator is
// pushed too. "a b" followed by a line feed gives "a", "b" and "", and an empty text gives one
// empty token. A carriage return is no separator and stays in its token.
std::vector<std::string> LayoutParser::Split(std::string_view text) {
    std::vector<std::string> out;
    std::string cur;
    for (char c : text) {
        if (c == '\n' || c == ' ') {
            out.push_back(std::move(cur));
            // A moved-from string has an unspecified value, so it is cleared before the next token
            // is collected.
            cur.clear();
        } else {
            cur.push_back(c);
        }
    }
    out.push_back(std::move(cur));
    return out;
}

int LayoutParser::CharValue(char c) { return c >= '0' && c <= '9' ? c - '0' : -1; }

std::optional<int> LayoutParser::Number(std::string_view token) {
    if (token.empty()) return std::nullopt;
    int v = 0;
    const char* first = token.data();
    const char* last = first + token.size();
    auto [ptr, ec] = std::from_chars(first, last, v);
    // from_chars stops at the first character it can't use, so "12x" parses as 12 with ptr short
    // of the end and is refused here. A value too large for int sets ec.
    if (ec != std::errc() || ptr != last) return std::nullopt;
    return v;
}

CellPiece LayoutParser::PieceOf(char type) {
    switch (type) {
        case '0': return CellPiece::Brick;
        case '1': return CellPiece::ExtraBall;
        case '2': case '3': case '4': return CellPiece::Laser;
        case '5': case '6': return CellPiece::RotateBar;
        case '7': return CellPiece::HoleIn;
        case '8': return CellPiece::HoleOut;
        case '9': return CellPiece::Cannon;
        case 'a': return CellPiece::SpreadShooter;
        case 'b': return CellPiece::Metal;
        case 'c': return CellPiece::Thunder;
        default: return CellPiece::Nothing;
    }
}

// For "1030-12" this gives occupied, shape 0, boom 3, type '0' and 12 hits. On failure the cell
// may be partly filled, so its contents count only when the result is true.
bool LayoutParser::ParseCell(std::string_view token, LayoutCell& cell, std::string* why) {
    auto fail = [why](const std::string& text) {
        if (why) *why = text;
        return false;
    };
    cell = LayoutCell{};
    if (token.size() < 4) return fail("a cell needs at least four characters");
    cell.occupied = token[0] == '1';
    cell.shape = CharValue(token[1]);
    cell.boom = CharValue(token[2]);
    cell.type = token[3];
    // An empty cell is accepted before its digits are examined: shape and boom may be -1 here, and
    // hits stays 0.
    if (!cell.occupied) return true;
    if (cell.shape < 0 || cell.shape > 4) return fail("shape must be a digit from 0 to 4");
    if (cell.boom < 0 || cell.boom > 6) return fail("boom kind must be a digit from 0 to 6");
    const auto dash = token.find('-', 4);
    // The dash must directly follow the type character. A four-character token gives npos, which
    // also fails this test.
    if (dash != 4) return fail("an occupied cell needs \"-\" and its hit count after four characters");
    auto hits = Number(token.substr(dash + 1));
    if (!hits) return fail("the hit count is not a whole number");
    // A brick needs at least one hit; other types, including unknown characters, may carry 0. The
    // lower bound also turns away negative counts, which Number accepts.
    const int least = PieceOf(cell.type) == CellPiece::Brick ? 1 : 0;
    if (*hits < least || *hits > kMaxHits)
        return fail("the hit count must be from " + std::to_string(least) + " to " +
                    std::to_string(kMaxHits));
    cell.hits = *hits;
    return true;
}

bool LayoutParser::CheckNormal(const std::vector<std::string>& tokens, const std::string& name,
                               std::string& error) {
    const int n = static_cast<int>(tokens.size());
    // With at least 83 tokens the last index is 82 or more, so the bonus-row count can never be
    // the same token as the ball count at 81.
    if (n < kCells + 2) {
        error = "layout " + name + ": " + std::to_string(n) + " tokens, a level needs at least " +
                std::to_string(kCells + 2) + " (81 cells, the ball count, the bonus-row count)";
        return false;
    }
    // Cells 78..80 are never read.
    return CheckCells(tokens, 0, kCells - 3, name, error) &&
           CheckCount(tokens, kBallToken, 1, kMaxBalls, "the ball count", name, error) &&
           CheckCount(tokens, n - 1, 0, kMaxBonusRows, "the bonus-row count", name, error);
}

bool LayoutParser::CheckBonus(const std::vector<std::string>& tokens, int rows,
                              const std::string& name, std::string& error) {
    // Three rows need 27 tokens. Tokens beyond the needed ones are ignored, and zero rows pass
    // with any list.
    const int need = kColumns * rows;
    if (static_cast<int>(tokens.size()) < need) {
        error = "layout " + name + ": " + std::to_string(tokens.size()) + " tokens, " +
                std::to_string(rows) + " bonus rows need " + std::to_string(need);
        return false;
    }
    return CheckCells(tokens, 0, need, name, error);
}

bool LayoutParser::CheckSpecial(const std::vector<std::string>& tokens, const std::string& name,
                                std::string& error) {
    // The closing tokens are found from the end, because the number of cells is known only after
    // the two sides have been read.
    const int n = static_cast<int>(tokens.size());
    if (n < 5) {
        error = "layout " + name + ": " + std::to_string(n) +
                " tokens, a special level needs its cells and four closing tokens";
        return false;
    }
    if (!CheckCount(tokens, n - 2, 1, kMaxSpecialSide, "cells per row", name, error) ||
        !CheckCount(tokens, n - 1, 1, kMaxSpecialSide, "cells per column", name, error) ||
        !CheckCount(tokens, n - 4, 1, kMaxBalls, "the ball count", name, error))
        return false;
    // Both sides are now known to be 1 to 20, so the product is at most 400 and can't overflow. A
    // 9 x 9 grid needs 85 tokens, of which cells 0 to 77 are checked.
    const SpecialSize size = SpecialOf(tokens);
    const int cells = size.perRow * size.perCol;
    if (n < cells + 4) {
        error = "layout " + name + ": " + std::to_string(n) + " tokens, a " +
                std::to_string(size.perRow) + " x " + std::to_string(size.perCol) +
                " special level needs " + std::to_string(cells + 4);
        return false;
    }
    // The last three cells of the grid are never read.
    return CheckCells(tokens, 0, cells - 3, name, error);
}

bool LayoutParser::Check100Map(const std::vector<std::string>& tokens, const std::string& name,
                               std::string& error) {
    const int n = static_cast<int>(tokens.size());
    if (n < kCells) {
        error = "layout " + name + ": " + std::to_string(n) + " tokens, a 100-balls map needs " +
                std::to_string(kCells) + " cells";
        return false;
    }
    for (int k = 0; k < kCells; ++k) {
        const std::string& t = tokens[k];
        if (t.empty()) {
            error = TokenError(name, k, t, "an empty cell token");
            return false;
        }
        // Only the first two characters matter here, so "12" passes without a type or hit count.
        // The size test must come before t[1] is read.
        if (t[0] == '1' && (t.size() < 2 || CharValue(t[1]) < 0 || CharValue(t[1]) > 4)) {
            error = TokenError(name, k, t, "shape must be a digit from 0 to 4");
            return false;
        }
    }
    return true;
}

// Gives 0 for an empty list or a last token that isn't a number, which can't be told apart from a
// real count of 0.
int LayoutParser::BonusRows(const std::vector<std::string>& mainLevel) {
    return mainLevel.empty() ? 0 : Number(mainLevel.back()).value_or(0);
}

int LayoutParser::BallCount(const std::vector<std::string>& mainLevel) {
    return static_cast<int>(mainLevel.size()) > kBallToken
               ? Number(mainLevel[kBallToken]).value_or(0)
               : 0;
}

LayoutParser::SpecialSize LayoutParser::SpecialOf(const std::vector<std::string>& tokens) {
    SpecialSize s;
    const int n = static_cast<int>(tokens.size());
    // Too short a list leaves the three sizes at their defaults of 0.
    if (n < 4) return s;
    s.balls = Number(tokens[n - 4]).value_or(0);
    s.perRow = Number(tokens[n - 2]).value_or(0);
    s.perCol = Number(tokens[n - 1]).value_or(0);
    return s;
}

}  // namespace game
