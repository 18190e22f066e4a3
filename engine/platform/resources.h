// Resources: text resources loaded by path from the assets folder, as "levelShape/levelShape3"
// (the ".txt" ending may be left out). The assets folder is found beside the executable
// ("assets", "../assets", "../share/rowbreaker/assets"), else in the source tree.
#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace eng {

class Resources {
public:
    // The whole text, or nothing when the resource is missing, unreadable or its path leaves
    // the assets folder (absolute, "..", or a link pointing outside); each case is logged.
    static std::optional<std::string> LoadText(std::string_view path);
    // The assets folder in use.
    static std::string Root();
    // Uses this folder instead; an empty text returns to the automatic choice.
    static void SetRoot(const std::string& dir);
};

}  // namespace eng
