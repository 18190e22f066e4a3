// Replays the layout and backend-answer inputs kept under fuzz/ (seeds and found cases)
// through the fuzzers' bodies.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "fuzz/layout_target.h"
#include "fuzz/wire_records_target.h"

namespace fs = std::filesystem;

TEST(FuzzCases, LayoutAndWireRecordTextReplays) {
    // The name is also the directory name, so the layout inputs are read from fuzz/cases/layout
    // and fuzz/corpus/layout.
    struct Target {
        const char* name;
        void (*body)(const std::uint8_t*, std::size_t);
    };
    for (Target t : {Target{"layout", fuzz::LayoutText}, Target{"wire_records", fuzz::WireRecordsText}}) {
        int seen = 0;
        for (const char* kind : {"cases", "corpus"}) {
            fs::path dir = fs::path(ROWBREAKER_SOURCE_DIR) / "fuzz" / kind / t.name;
            // One of the two directories may be absent; the count at the end fails only if a
            // target had no input at all.
            if (!fs::is_directory(dir)) continue;
            for (auto& e : fs::directory_iterator(dir)) {
                if (!e.is_regular_file()) continue;
                // Names the input file in any failure reported while it runs.
                SCOPED_TRACE(e.path().string());
                std::ifstream in(e.path(), std::ios::binary);
                std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
                // The body returns no verdict, so an input passes when the call comes back without
                // a failure.
                t.body(bytes.data(), bytes.size());
                ++seen;
            }
        }
        EXPECT_GT(seen, 0) << t.name;
    }
}
