// Placeholder translation unit so the game library always has a source.
namespace rowbreaker_game {
const char* Version() { return "0.1"; }
}  // namespace rowbreaker_game
