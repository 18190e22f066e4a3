// LayoutParser: the text format of level layouts. A layout resource is split at every line
// feed and every space into tokens (two separators in a row make an empty token). Most tokens
// are cells of the form "1030-12": occupied mark, shape digit, boom kind digit, item type
// character, "-", hit count. The Check* functions tell whether a token list holds everything
// its builder reads; on failure they fill `error` with a line naming the resource and the token.
#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace game {

// One decoded cell token.
struct LayoutCell {
    bool occupied = false;  // character 0 is "1"
    int shape = 0;          // character 1: 0 square, 1..4 the triangles
    int boom = 0;           // character 2: boom kind 0..6
    char type = '0';        // character 3: what the cell places
    int hits = 0;           // after the "-" (occupied cells only)
};

// Piece kinds by item type character.
enum class CellPiece {
    Brick,        // '0'
    ExtraBall,    // '1'
    Laser,        // '2' horizontal, '3' vertical, '4' both
    RotateBar,    // '5' turning one way, '6' the other
    HoleIn,       // '7'
    HoleOut,      // '8'
    Cannon,       // '9'
    SpreadShooter,  // 'a'
    Metal,        // 'b'
    Thunder,      // 'c'
    Nothing,      // any other character
};

class LayoutParser {
public:
    // Normal levels: 9 x 9 cells, then the ball count; the last token is the bonus-row count.
    static constexpr int kColumns = 9;
    static constexpr int kCells = 81;
    static constexpr int kBallToken = 81;
    // Upper bounds that keep a damaged file from asking for absurd boards.
    static constexpr int kMaxBalls = 1000;
    static constexpr int kMaxBonusRows = 60;
    static constexpr int kMaxSpecialSide = 20;
    static constexpr int kMaxHits = 100000;

    static std::vector<std::string> Split(std::string_view text);
    // The numeric value of a character: 0..9 for a digit, -1 otherwise.
    static int CharValue(char c);
    // A whole decimal integer (optional minus sign), nothing else.
    static std::optional<int> Number(std::string_view token);
    static CellPiece PieceOf(char type);

    // Decodes one cell token. Every cell has at least four characters; an occupied one has
    // digits for its shape (0..4) and boom kind (0..6) and a hit count after the "-" (1 or
    // more for a brick). `why` (optional) says what is wrong.
    static bool ParseCell(std::string_view token, LayoutCell& cell, std::string* why);

    // A normal level resource on its own (cells 0..77, the ball count, the bonus-row count).
    static bool CheckNormal(const std::vector<std::string>& tokens, const std::string& name,
                            std::string& error);
    // The first 9 * rows tokens of a bonus resource.
    static bool CheckBonus(const std::vector<std::string>& tokens, int rows,
                           const std::string& name, std::string& error);
    // A special level resource (cells, ball count, unread token, per-row, per-column).
    static bool CheckSpecial(const std::vector<std::string>& tokens, const std::string& name,
                             std::string& error);
    // A normal level resource read as a 100-balls map (occupied mark and shape only).
    static bool Check100Map(const std::vector<std::string>& tokens, const std::string& name,
                            std::string& error);

    // Read by the builders once the lists have passed the checks above.
    static int BonusRows(const std::vector<std::string>& mainLevel);
    static int BallCount(const std::vector<std::string>& mainLevel);
    struct SpecialSize {
        int balls = 0, perRow = 0, perCol = 0;
    };
    static SpecialSize SpecialOf(const std::vector<std::string>& tokens);
};

}  // namespace game
