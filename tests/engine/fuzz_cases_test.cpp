// Replays the inputs kept under fuzz/: the seeds and every case a fuzzing run found (a crash,
// a hang, a sanitizer report), through the same target bodies the fuzzers run. Under the
// sanitizer build a regression shows here as it did in the fuzzer.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/store/store.h"
#include "fuzz/driver_line_target.h"
#include "fuzz/settings_target.h"

namespace fs = std::filesystem;

namespace {

// Every file under fuzz/cases/TARGET and fuzz/corpus/TARGET.
std::vector<fs::path> Inputs(const std::string& target) {
    std::vector<fs::path> out;
    for (const char* kind : {"cases", "corpus"}) {
        fs::path dir = fs::path(ROWBREAKER_SOURCE_DIR) / "fuzz" / kind / target;
        if (!fs::is_directory(dir)) continue;
        for (auto& e : fs::directory_iterator(dir))
            if (e.is_regular_file()) out.push_back(e.path());
    }
    return out;
}

std::vector<std::uint8_t> Bytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

}  // namespace

TEST(FuzzCases, DriverLinesAndSettingsTextReplay) {
    eng::Store* before = eng::Store::Current();
    struct Target {
        const char* name;
        void (*body)(const std::uint8_t*, std::size_t);
    };
    for (Target t : {Target{"driver_line", fuzz::DriverLines}, Target{"settings", fuzz::SettingsText}}) {
        auto inputs = Inputs(t.name);
        EXPECT_FALSE(inputs.empty()) << "no seeds for " << t.name;
        for (const fs::path& p : inputs) {
            SCOPED_TRACE(p.string());
            auto bytes = Bytes(p);
            t.body(bytes.data(), bytes.size());
        }
    }
    eng::Store::SetCurrent(before);
}
