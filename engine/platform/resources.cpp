/*
 * Finds the assets folder once and reads text files from it. A request is checked twice: first the
 * path as written, then the real location after links are resolved, because a harmless-looking
 * name can still be a link that leads elsewhere. The chosen folder is remembered until SetRoot
 * changes it.
 */
#include "engine/platform/resources.h"

#include <fstream>
#include <filesystem>
#include <sstream>
#include <system_error>

#include "engine/platform/log.h"

namespace eng {

namespace {

namespace fs = std::filesystem;

std::string gRoot;  // empty until found or set

std::string FindRoot() {
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        fs::path dir = exe.parent_path();
        // The first folder that exists wins, and canonical removes the ".." from the result.
        for (fs::path candidate : {dir / "assets", dir / ".." / "assets", dir / ".." / "share" / "rowbreaker" / "assets"})
            if (fs::is_directory(candidate, ec)) return fs::canonical(candidate, ec).string();
    }
    // Returned without looking whether it exists; a missing folder is reported by LoadText.
    return (fs::path(ROWBREAKER_SOURCE_DIR) / "assets").string();
}

// True when the path names something inside the folder: relative, no "..", no empty text.
bool StaysInside(std::string_view path) {
    if (path.empty() || path.front() == '/' || path.find('\0') != std::string_view::npos) return false;
    // Compares whole parts, so "a..b" is accepted, while "a/../b" is refused even though it would
    // stay inside.
    for (const auto& part : fs::path(path))
        if (part == "..") return false;
    return true;
}

bool IsWithin(const fs::path& file, const fs::path& root) {
    auto r = root.begin();
    // Going part by part keeps "/x/assets2/f" out of "/x/assets", which a comparison of plain text
    // prefixes would let in.
    for (auto f = file.begin(); r != root.end(); ++r, ++f)
        if (f == file.end() || *f != *r) return false;
    return true;
}

}  // namespace

std::string Resources::Root() {
    if (gRoot.empty()) gRoot = FindRoot();
    return gRoot;
}

void Resources::SetRoot(const std::string& dir) { gRoot = dir; }

std::optional<std::string> Resources::LoadText(std::string_view path) {
    std::string shown(path.substr(0, 200));
    if (!StaysInside(path)) {
        Log::Error("resources: refused \"" + shown + "\": not a path inside the assets folder");
        return std::nullopt;
    }
    std::error_code ec;
    // The root is resolved too, or a root reached through a link would never match the resolved
    // file.
    fs::path root = fs::canonical(Root(), ec);
    if (ec) {
        Log::Error("resources: the assets folder " + Root() + " is missing");
        return std::nullopt;
    }
    fs::path file = root / fs::path(path);
    // The ending is added only when the exact name is absent, and it is appended rather than
    // swapped: "a.b" becomes "a.b.txt".
    if (!fs::exists(file, ec)) file += ".txt";
    fs::path real = fs::canonical(file, ec);
    if (ec) {
        Log::Error("resources: \"" + shown + "\" not found in " + root.string());
        return std::nullopt;
    }
    if (!IsWithin(real, root)) {
        Log::Error("resources: refused \"" + shown + "\": it leads outside the assets folder");
        return std::nullopt;
    }
    // A folder gets through the checks above and is stopped here.
    if (!fs::is_regular_file(real, ec)) {
        Log::Error("resources: \"" + shown + "\" is not a file");
        return std::nullopt;
    }
    std::ifstream in(real, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    // A file that could not be opened ends up here, while an empty file gives an empty text.
    if (!in.good() && !in.eof()) {
        Log::Error("resources: cannot read \"" + shown + "\"");
        return std::nullopt;
    }
    return std::move(text).str();
}

}  // namespace eng
