// The driver's command handling over a recording host: bad lines are refused without
// touching the game, values at the edges of their ranges are taken, and lines are read with
// a bound from a real pipe.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <string>
#include <thread>
#include <vector>

#include "engine/driver/driver.h"
#include "engine/driver/line_reader.h"
#include "engine/store/prefs.h"
#include "engine/store/store.h"

using namespace eng;

namespace {

class RecordingHost : public DriverHost {
public:
    int frames = 0;
    std::vector<Vec2> pointers;
    bool stop = false;
    int stopAfterFrames = -1;

    void StepFrame() override {
        ++frames;
        if (frames == stopAfterFrames) stop = true;
    }
    float frameTime() const override { return 0.02f; }
    void Pointer(PointerPhase, Vec2 screen) override { pointers.push_back(screen); }
    // A world far out maps to a screen point even further out.
    Vec2 WorldToScreen(Vec2 world) const override { return {world.x * 100.f, world.y * 100.f}; }
    void DescribeState(Json& out) override { out["frame"] = frames; }
    bool Find(const std::string&, Json&, std::string& error) override {
        error = "no object";
        return false;
    }
    bool Click(const std::string&, std::string& error) override {
        error = "no object";
        return false;
    }
    bool Type(const std::string&, const std::string&, std::string& error) override {
        error = "no field";
        return false;
    }
    bool Screenshot(const std::string&, std::string& error) override {
        error = "cannot write";
        return false;
    }
    bool stopRequested() const override { return stop; }
};

class DriverTest : public ::testing::Test {
protected:
    void SetUp() override {
        store_ = Store::OpenMemory();
        Store::SetCurrent(store_.get());
    }
    void TearDown() override { Store::SetCurrent(nullptr); }

    std::string ManyMembers(int n) {
        std::string line = R"({"cmd":"state")";
        for (int i = 0; i < n; ++i) line += ",\"k" + std::to_string(i) + "\":" + std::to_string(i);
        return line + "}";
    }

    RecordingHost host_;
    Driver driver_{host_};
    std::unique_ptr<Store> store_;
};

TEST_F(DriverTest, BadLinesAreRefusedWithAReasonAndChangeNothing) {
    Prefs::SetInt("kept", 7);
    struct Case {
        std::string line;
        const char* reason;
    };
    const std::vector<Case> cases = {
        // Points no screen has: a float would turn them into infinity and the aim into nothing.
        {R"({"cmd":"pointer","phase":"down","x":1e39,"y":0})", "no larger than"},
        {R"({"cmd":"pointer","phase":"up","x":0,"y":1e308,"space":"world"})", "no larger than"},
        {R"({"cmd":"pointer","phase":"move","x":-2e6,"y":0})", "no larger than"},
        // Within the bound in the world, beyond it once on the screen.
        {R"({"cmd":"pointer","phase":"down","x":20000,"y":0,"space":"world"})", "off any screen"},
        {R"({"cmd":"pointer","phase":"down","x":"1","y":0})", "must be numbers"},
        {R"({"cmd":"prefs.set","key":"kept","int":2147483648})", "32-bit"},
        {R"({"cmd":"prefs.set","key":"kept","int":-2147483649})", "32-bit"},
        {R"({"cmd":"prefs.set","key":"kept","int":1.5})", "32-bit"},
        {R"({"cmd":"prefs.set","key":"kept","float":1e39})", "finite"},
        {R"({"cmd":"prefs.set","key":"kept","float":-1e300})", "finite"},
        {R"({"cmd":"step","frames":1e8})", "whole number"},
        {R"({"cmd":"advance","seconds":-1})", "number from 0"},
        {R"({"cmd":"screenshot","file":"/dev/full"})", "cannot write"},
        // The shape of a line is checked before it is read into a command.
        {ManyMembers(60000), "more than 256 members"},  // under 1 MiB
        {std::string(40, '[') + std::string(40, ']'), "nested deeper"},
        {R"({"cmd":"step",)", "not a JSON line"},
        {std::string(Driver::kMaxLineBytes + 1, ' '), "at most 1048576 bytes"},
        {"[1,2]", "a command is a JSON object"},
    };
    for (const Case& c : cases) {
        Json answer = driver_.HandleLine(c.line);
        std::string shown = c.line.substr(0, 80);
        EXPECT_EQ(answer["ok"], false) << shown;
        EXPECT_NE(answer.value("error", "").find(c.reason), std::string::npos)
            << shown << " -> " << answer.dump();
    }
    EXPECT_TRUE(host_.pointers.empty()) << "no refused pointer reached the game";
    EXPECT_EQ(host_.frames, 0);
    EXPECT_EQ(Prefs::GetInt("kept"), 7);
    EXPECT_EQ(Store::Current()->KindOf("kept"), PrefKind::Int) << "no float was written";
}

TEST_F(DriverTest, ValuesAtTheEdgesOfTheirRangesAreTaken) {
    struct Case {
        const char* line;
        const char* key;
        int wantInt;
    };
    for (Case c : {Case{R"({"cmd":"prefs.set","key":"lo","int":-2147483648})", "lo", INT32_MIN},
                   Case{R"({"cmd":"prefs.set","key":"hi","int":2147483647})", "hi", INT32_MAX},
                   Case{R"({"cmd":"prefs.set","key":"whole","int":12.0})", "whole", 12}}) {
        EXPECT_EQ(driver_.HandleLine(c.line)["ok"], true) << c.line;
        EXPECT_EQ(Prefs::GetInt(c.key), c.wantInt) << c.line;
    }
    EXPECT_EQ(driver_.HandleLine(R"({"cmd":"prefs.set","key":"f","float":3.4e38})")["ok"], true);
    EXPECT_FLOAT_EQ(Prefs::GetFloat("f"), 3.4e38f);

    Json at = driver_.HandleLine(R"({"cmd":"pointer","phase":"down","x":1e6,"y":-1e6})");
    EXPECT_EQ(at["ok"], true) << at.dump();
    ASSERT_EQ(host_.pointers.size(), 1u);
    EXPECT_EQ(host_.pointers[0].x, 1e6f);

    // An object of many members, but within the bound, is read.
    EXPECT_EQ(driver_.HandleLine(ManyMembers(250))["ok"], true);
}

TEST_F(DriverTest, AStopRequestEndsALongStepEarly) {
    host_.stopAfterFrames = 5;
    Json answer = driver_.HandleLine(R"({"cmd":"step","frames":1000000})");
    EXPECT_EQ(answer["ok"], true);
    EXPECT_EQ(answer["frames"], 5);
    EXPECT_EQ(host_.frames, 5);
    EXPECT_EQ(driver_.HandleLine(R"({"cmd":"advance","seconds":100})")["frames"], 0);
}

// Lines through a real pipe: a line beyond the bound is skipped whole and reported, the lines
// around it arrive intact, a last line without a newline counts, and the wake descriptor ends
// a wait.
TEST(LineReader, BoundsEachLineAndWakesOnRequest) {
    int data[2], wake[2];
    ASSERT_EQ(pipe(data), 0);
    ASSERT_EQ(pipe(wake), 0);
    const std::string input = "first\n" + std::string(300000, 'x') + "\nsecond\n\n" +
                              std::string(100, 'y') + "\nlast";
    std::thread writer([&] {
        // Small pieces, so lines are split across reads.
        for (std::size_t at = 0; at < input.size(); at += 7000) {
            std::size_t n = std::min<std::size_t>(7000, input.size() - at);
            ASSERT_EQ(write(data[1], input.data() + at, n), static_cast<ssize_t>(n));
        }
        close(data[1]);
    });
    LineReader reader(data[0], 1000, wake[0]);
    using R = LineReader::Result;
    std::string line;
    std::vector<std::pair<R, std::string>> got;
    for (R r; (r = reader.Next(line)) != R::End;) got.emplace_back(r, r == R::Line ? line : "");
    writer.join();
    std::vector<std::pair<R, std::string>> want = {{R::Line, "first"},
                                                    {R::TooLong, ""},
                                                    {R::Line, "second"},
                                                    {R::Line, ""},
                                                    {R::Line, std::string(100, 'y')},
                                                    {R::Line, "last"}};
    EXPECT_EQ(got, want);
    close(data[0]);

    ASSERT_EQ(pipe(data), 0);
    LineReader waiting(data[0], 1000, wake[0]);
    std::thread waker([&] { ASSERT_EQ(write(wake[1], "x", 1), 1); });
    EXPECT_EQ(waiting.Next(line), R::Stopped);
    waker.join();
    for (int fd : {data[0], data[1], wake[0], wake[1]}) close(fd);
}

}  // namespace
