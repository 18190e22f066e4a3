// Replays the layout inputs kept under fuzz/ (seeds and found cases) through the fuzzer's body.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "fuzz/layout_target.h"

namespace fs = std::filesystem;

TEST(FuzzCases, LayoutTextReplays) {
    int seen = 0;
    for (const char* kind : {"cases", "corpus"}) {
        fs::path dir = fs::path(ROWBREAKER_SOURCE_DIR) / "fuzz" / kind / "layout";
        if (!fs::is_directory(dir)) continue;
        for (auto& e : fs::directory_iterator(dir)) {
            if (!e.is_regular_file()) continue;
            SCOPED_TRACE(e.path().string());
            std::ifstream in(e.path(), std::ios::binary);
            std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
            fuzz::LayoutText(bytes.data(), bytes.size());
            ++seen;
        }
    }
    EXPECT_GT(seen, 0);
}
