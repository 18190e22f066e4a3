// Platform services: the clock and its --clock forms, opening addresses, the share sheet,
// the PNG writer and credential storage (a real gnome-keyring when tools/test.sh runs us).
#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/platform/clock.h"
#include "engine/platform/credentials.h"
#include "engine/platform/log.h"
#include "engine/platform/open_url.h"
#include "engine/platform/paths.h"
#include "engine/platform/png_writer.h"
#include "engine/platform/share_sheet.h"

using namespace eng;
using namespace std::chrono_literals;
namespace fs = std::filesystem;

namespace {

// Sets an environment variable (or removes it, for nullopt) for one scope.
class ScopedEnv {
public:
    // Keeps the bare name pointer and a copy of the old value, so the name must outlive the
    // object; the string literals passed here do. The value is copied because a pointer from
    // getenv may stop being valid once setenv or unsetenv runs.
    ScopedEnv(const char* name, std::optional<std::string> value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        if (value)
            setenv(name, value->c_str(), 1);
        else
            unsetenv(name);
        // localtime_r need not look at TZ again by itself, so the C library is told to re-read it.
        // For variables other than TZ the call changes nothing.
        tzset();
    }
    // Nested scopes unwind in reverse. In the first clock test the inner TZ puts back "UTC0" and
    // the outer one then puts back what the process started with.
    ~ScopedEnv() {
        // An unset variable and one set to an empty text are kept apart by the optional, so the
        // first is removed again rather than left behind empty.
        if (old_)
            setenv(name_, old_->c_str(), 1);
        else
            unsetenv(name_);
        tzset();
    }

private:
    const char* name_;
    std::optional<std::string> old_;
};

// A private folder for one test, removed afterwards.
class TempDir {
public:
    TempDir() {
        // mkdtemp overwrites the six X characters in place, so it needs a writable buffer and not
        // a literal. The path is copied into path_ before that buffer goes out of scope.
        std::string tmpl = (fs::temp_directory_path() / "rowbreaker-platform-XXXXXX").string();
        path_ = mkdtemp(tmpl.data());
    }
    ~TempDir() {
        // The error_code overload keeps a failed removal from throwing out of a destructor, which
        // would end the test program.
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    const fs::path& path() const { return path_; }

private:
    fs::path path_;
};

// Gives an empty string for a file that cannot be opened, so a missing file looks like an empty
// one here. The callers compare with non-empty text, which makes a missing file fail the check.
std::string ReadFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// The temporary stream is destroyed at the end of the statement, which flushes and closes the file
// before the function returns. A script written this way can therefore be started at once. An
// existing file is truncated first.
void WriteFile(const fs::path& p, const std::string& text) { std::ofstream(p, std::ios::binary) << text; }

}  // namespace

// ---------------------------------------------------------------------------------- clock

TEST(Clock, ParsesTheCommandLineForms) {
    ScopedEnv tz("TZ", "UTC0");
    struct Case {
        const char* text;
        std::int64_t unix;
        int offset;
    };
    // The expected instants are local time minus offset: 10:00 UTC on that day is 1798020000, so
    // 10:00+07:00 is 25200 s earlier, 1797994800, and 10:00-03:30 is 12600 s later, 1798032600. A
    // date alone means midnight, 36000 s before 10:00.
    const Case good[] = {
        {"2026-12-23T10:00:00+07:00", 1797994800, 25200},
        {"2026-12-23T10:00:00Z", 1798020000, 0},
        {"2026-12-23t10:00:00z", 1798020000, 0},
        {"2026-12-23 10:00+0700", 1797994800, 25200},
        {"2026-12-23T10:00:00.250+07", 1797994800, 25200},
        {"2026-12-23T10:00:00-03:30", 1798032600, -12600},
        {"2026-12-23T10:00:00+05:45", 1797999300, 20700},
        {"2024-02-29T23:59:59Z", 1709251199, 0},
        {"1969-12-31T23:59:59Z", -1, 0},
        {"2026-12-23T10:00:00", 1798020000, 0},  // no offset: the system zone's (UTC here)
        {"2026-12-23", 1797984000, 0},
    };
    for (const auto& c : good) {
        SCOPED_TRACE(c.text);
        auto s = Clock::Parse(c.text);
        // A fatal check, since the lines below dereference the optional.
        ASSERT_TRUE(s.has_value());
        EXPECT_EQ(s->unixSeconds, c.unix);
        EXPECT_EQ(s->utcOffsetSeconds, c.offset);
    }
    // Mostly near misses of the accepted forms: 29 February in a common year, hour 24, second 60,
    // an offset cut short after its colon, a one-digit offset, a space before the offset, a
    // fraction without digits and trailing text.
    const char* bad[] = {"",
                         "2026-12-23T10:00:00+07:00x",
                         "2026-02-29T00:00:00Z",
                         "2026-13-01T00:00:00Z",
                         "2026-00-10T00:00:00Z",
                         "2026-12-32T00:00:00Z",
                         "2026-12-23T24:00:00Z",
                         "2026-12-23T10:60:00Z",
                         "2026-12-23T10:00:60Z",
                         "2026-12-23T10:00:00+19:00",
                         "2026-12-23T10:00:00+07:",
                         "2026-12-23T10:00:00+7",
                         "2026-12-23T10:00:00 +07:00",
                         "2026-12-23T10:00:00.Z",
                         "2026-12-23T10",
                         "10:00:00+07:00",
                         "26-12-23T10:00:00Z",
                         "2026/12/23T10:00:00Z"};
    for (const char* text : bad) EXPECT_FALSE(Clock::Parse(text).has_value()) << text;

    // Without an offset, daylight saving of the system zone decides it.
    ScopedEnv eastern("TZ", "EST5EDT,M3.2.0,M11.1.0");
    // The zone is five hours behind UTC, four from the second Sunday of March to the first Sunday
    // of November. A July morning at 08:00 is thus 12:00 UTC, which is 1782907200.
    auto summer = Clock::Parse("2026-07-01T08:00:00");
    ASSERT_TRUE(summer.has_value());
    EXPECT_EQ(summer->utcOffsetSeconds, -4 * 3600);
    EXPECT_EQ(summer->unixSeconds, 1782907200);
}

// The fixed clock is process-wide state. The test goes through setting it, a rejected change and a
// second setting, and ends on the real clock so that later tests do not inherit an invented time.
TEST(Clock, FixedClockStartsAtTheGivenLocalTimeAndRunsOn) {
    ASSERT_TRUE(Clock::SetFixed("2026-12-23T10:00:00+07:00"));
    EXPECT_TRUE(Clock::isFixed());
    LocalDateTime t = Clock::Now();
    EXPECT_EQ(t.year, 2026);
    EXPECT_EQ(t.month, 12);
    EXPECT_EQ(t.day, 23);
    EXPECT_EQ(t.hour, 10);
    EXPECT_EQ(t.minute, 0);
    EXPECT_EQ(t.weekday, 3);  // a Wednesday
    EXPECT_EQ(t.utcOffsetSeconds, 25200);
    EXPECT_EQ(Clock::UtcOffsetHours(), 7.0);
    EXPECT_GE(t.unixSeconds, 1797994800);
    // Time runs on from the given instant, so the reading is checked against a window of a minute
    // instead of one exact second.
    EXPECT_LT(t.unixSeconds, 1797994800 + 60);

    // unixSeconds counts whole seconds. A pause of more than one second is needed for the count to
    // go up by at least one wherever in the second the first reading fell.
    std::this_thread::sleep_for(1100ms);
    EXPECT_GE(Clock::Now().unixSeconds, t.unixSeconds + 1);
    EXPECT_EQ(Clock::Now().utcOffsetSeconds, 25200);

    // A bad text says so and leaves the clock alone.
    Log::Take();
    EXPECT_FALSE(Clock::SetFixed("tomorrow at ten"));
    EXPECT_TRUE(Log::Contains("tomorrow at ten"));
    EXPECT_TRUE(Clock::isFixed());
    EXPECT_EQ(Clock::Now().utcOffsetSeconds, 25200);

    ASSERT_TRUE(Clock::SetFixed("2026-03-01T00:00:00+05:45"));
    // 20700 s / 3600 is 5.75, which a double holds exactly, so plain equality is enough.
    EXPECT_EQ(Clock::UtcOffsetHours(), 5.75);
    Clock::UseRealClock();
    EXPECT_FALSE(Clock::isFixed());
}

TEST(Clock, RealClockUsesTheSystemZoneWithDaylightSaving) {
    ScopedEnv tz("TZ", "EST5EDT,M3.2.0,M11.1.0");
    // Both instants are noon UTC, so the local hour shows the offset directly: 12 - 4 = 8 in July
    // and 12 - 5 = 7 in January.
    LocalDateTime summer = Clock::SystemLocal(1782907200);  // 2026-07-01T12:00:00Z
    EXPECT_EQ(summer.utcOffsetSeconds, -4 * 3600);
    EXPECT_EQ(summer.hour, 8);
    LocalDateTime winter = Clock::SystemLocal(1768478400);  // 2026-01-15T12:00:00Z
    EXPECT_EQ(winter.utcOffsetSeconds, -5 * 3600);
    EXPECT_EQ(winter.hour, 7);
    EXPECT_EQ(winter.day, 15);

    Clock::UseRealClock();
    LocalDateTime now = Clock::Now();
    // Either offset is accepted because the test may run at any time of the year.
    EXPECT_TRUE(now.utcOffsetSeconds == -4 * 3600 || now.utcOffsetSeconds == -5 * 3600);
    // The two clocks are read one after the other, so a few seconds of difference are allowed.
    EXPECT_LE(std::llabs(now.unixSeconds - static_cast<std::int64_t>(std::time(nullptr))), 5);

    ScopedEnv kathmandu("TZ", "NPT-5:45");  // POSIX writes east of UTC as negative
    EXPECT_EQ(Clock::UtcOffsetSeconds(), 20700);
    EXPECT_EQ(Clock::UtcOffsetHours(), 5.75);
}

TEST(Clock, CalendarHelpers) {
    struct Month {
        int year, month, days, firstWeekday;
    };
    // Weekdays count from 0 for Sunday to 6 for Saturday, and the rows for August 2021 and January
    // 2022 cover both ends. 2000 is a leap year because 400 divides it; 2100 is not, being
    // divisible by 100 but not by 400.
    const Month months[] = {{2024, 2, 29, 4}, {2023, 2, 28, 3}, {2000, 2, 29, 2}, {2100, 2, 28, 1},
                            {2021, 8, 31, 0}, {2022, 1, 31, 6}, {2026, 12, 31, 2}, {1969, 12, 31, 1}};
    for (const auto& m : months) {
        SCOPED_TRACE(std::to_string(m.year) + "-" + std::to_string(m.month));
        EXPECT_EQ(Clock::DaysInMonth(m.year, m.month), m.days);
        EXPECT_EQ(Clock::Weekday(m.year, m.month, 1), m.firstWeekday);
    }
    // A month outside the calendar yields 0 days instead of an error.
    EXPECT_EQ(Clock::DaysInMonth(2026, 13), 0);
    // One second before the epoch must round down to the previous day. Division that truncates
    // towards zero would put -1 into 1 January 1970.
    LocalDateTime before = Clock::At(-1, 0);
    EXPECT_EQ(before.year, 1969);
    EXPECT_EQ(before.hour, 23);
    EXPECT_EQ(before.second, 59);
    EXPECT_EQ(before.weekday, 3);
    // The instant is 03:00 UTC; adding the offset of seven hours gives the local 10:00.
    LocalDateTime east = Clock::At(1797994800, 25200);
    EXPECT_EQ(east.day, 23);
    EXPECT_EQ(east.hour, 10);
}

// ------------------------------------------------------------------------------- open url

TEST(OpenURL, OnlyWebAndMailAddressesAreHandedOn) {
    std::vector<std::string> opened;
    // The handler takes the place of the desktop's opener, so the test starts no browser. It
    // records what gets through and reports success, which is what the allowed addresses expect
    // from OpenURL.
    SetOpenURLHandler([&](const std::string& url) {
        opened.push_back(url);
        return true;
    });
    const std::string allowed[] = {"https://example.com/store?id=1", "http://example.com",
                                   "HTTPS://EXAMPLE.COM", "mailto:help@example.com?subject=My%20Subject"};
    // Besides other schemes and missing ones, the list has a web address with a line break inside
    // and one with a leading dash, which a command-line program could take for an option.
    const std::string refused[] = {"file:///etc/passwd", "javascript:alert(1)", "market://details?id=x",
                                   "ftp://example.com", "example.com", "", ":nothing",
                                   "https://example.com/\nrm -rf", "-https://example.com"};
    for (const auto& url : allowed) EXPECT_TRUE(OpenURL(url)) << url;
    Log::Take();
    for (const auto& url : refused) EXPECT_FALSE(OpenURL(url)) << url;
    // The handler refers to the local list, so it is taken off before the list goes out of scope.
    SetOpenURLHandler(nullptr);
    // Equality of the whole list shows three things: the allowed addresses arrived once and in
    // order, the upper-case one arrived unaltered, and none of the refused ones reached the
    // handler.
    EXPECT_EQ(opened, std::vector<std::string>(std::begin(allowed), std::end(allowed)));
    EXPECT_TRUE(Log::Contains("open url: refused \"file:///etc/passwd\""));
    // The raw line break of a refused address must not reach the log, where the rest of the
    // address would look like a line of its own.
    EXPECT_FALSE(Log::Contains("\nrm"));
}

// ---------------------------------------------------------------------------- share sheet

namespace {

// Gives a test its own cache folder, a desktop that exists only as environment variables, and
// scripts that act as the opener. Opener writes such a script, the test installs it with
// SetOpener, and ShareAndWait runs one share to its result.
class ShareSheetTest : public ::testing::Test {
protected:
    void SetUp() override {
        cache = tmp.path() / "cache";
        Paths::SetCacheDir(cache.string());
        display.emplace("DISPLAY", ":99");  // the stand-in opener needs no real display
        wayland.emplace("WAYLAND_DISPLAY", std::nullopt);
    }
    // Opener and cache folder are process-wide settings and are put back here. The environment
    // variables follow when the members are destroyed, after this call.
    void TearDown() override {
        ShareSheet::SetOpener("");
        Paths::SetCacheDir("");
    }
    // A stand-in opener that records its arguments, one a line, and exits with `code`.
    std::string Opener(const std::string& name, int code) {
        fs::path script = tmp.path() / name;
        // The script writes its argument count and then its arguments to a file beside itself,
        // found through $0. For "fake-open" that is "fake-open.args", holding "1" and the path
        // when one argument arrives.
        WriteFile(script, "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" > \"$0.args\"\nexit " +
                              std::to_string(code) + "\n");
        // Without execute permission the script could not be started, and the share would fail for
        // the wrong reason.
        fs::permissions(script, fs::perms::owner_all);
        return script.string();
    }
    // The starting values mark a share that has not answered: after a timeout, called is still
    // false and the result still Unknown.
    struct Outcome {
        bool called = false;
        ShareResult result = ShareResult::Unknown;
        std::string target;
    };
    Outcome ShareAndWait(const fs::path& file) {
        Outcome out;
        ShareSheet::Share(file.string(), "Subject goes here", "Hello world!",
                          [&out](ShareResult r, const std::string& target) {
                              out.called = true;
                              out.result = r;
                              out.target = target;
                          });
        auto deadline = std::chrono::steady_clock::now() + 30s;
        // Poll is driven from here as a main loop would do it. If the callback has already run
        // inside Share, the loop is not entered; the deadline turns a share that hangs into a
        // failed test.
        while (!out.called && std::chrono::steady_clock::now() < deadline) {
            ShareSheet::Poll();
            std::this_thread::sleep_for(1ms);
        }
        return out;
    }

    // Declared first and so destroyed last: the folder is removed after the environment has been
    // restored.
    TempDir tmp;
    fs::path cache;
    std::optional<ScopedEnv> display, wayland;
};

}  // namespace

TEST_F(ShareSheetTest, HandsTheFileFromTheCacheFolderToTheOpenerAsOneArgument) {
    std::string opener = Opener("fake-open", 0);
    ShareSheet::SetOpener(opener);
    // A name a shell would choke on: it must arrive as one argument and run nothing.
    fs::path shot = tmp.path() / "shared img; $(touch pwned) `touch pwned2`.png";
    WriteFile(shot, "first");

    Outcome first = ShareAndWait(shot);
    ASSERT_TRUE(first.called);
    EXPECT_EQ(first.result, ShareResult::Shared);
    // The target is the opener's file name without its folder.
    EXPECT_EQ(first.target, "fake-open");
    EXPECT_STREQ(ShareResultName(first.result), "Shared");
    // The temporary folder may be reached through a symbolic link, and the opener receives the
    // resolved path, so the expected path is resolved in the same way.
    fs::path placed = fs::weakly_canonical(cache) / shot.filename();
    EXPECT_EQ(ReadFile(opener + ".args"), "1\n" + placed.string() + "\n");
    EXPECT_EQ(ReadFile(placed), "first");
    // The commands in the file name use relative paths, so if a shell ran them the files would
    // turn up in the working directory.
    EXPECT_FALSE(fs::exists("pwned"));
    EXPECT_FALSE(fs::exists("pwned2"));

    // A second share of the same name replaces the copy.
    WriteFile(shot, "second");
    ASSERT_TRUE(ShareAndWait(shot).called);
    EXPECT_EQ(ReadFile(placed), "second");

    // A file already in the cache folder is handed on where it lies.
    fs::path inCache = placed.parent_path() / "shared img.png";
    WriteFile(inCache, "in cache");
    EXPECT_EQ(ShareAndWait(inCache).result, ShareResult::Shared);
    EXPECT_EQ(ReadFile(opener + ".args"), "1\n" + inCache.string() + "\n");
    EXPECT_EQ(ShareSheet::pending(), 0u);
}

TEST_F(ShareSheetTest, FailuresReachTheCallback) {
    fs::path shot = tmp.path() / "shot.png";
    WriteFile(shot, "png");
    struct Case {
        const char* what;
        std::string opener;
        fs::path file;
        const char* logged;
    };
    // The scripts are written while this list is built. In the last case the opener works, which
    // leaves the missing file as the one cause of failure.
    std::vector<Case> cases = {
        {"opener refuses", Opener("refusing-open", 3), shot, "did not take the file"},
        {"no opener", (tmp.path() / "no-such-opener").string(), shot, "cannot start"},
        {"no file", Opener("fake-open", 0), tmp.path() / "missing.png", "is not a file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ShareSheet::SetOpener(c.opener);
        Log::Take();
        Outcome out = ShareAndWait(c.file);
        ASSERT_TRUE(out.called);
        EXPECT_EQ(out.result, ShareResult::NotShared);
        EXPECT_EQ(out.target, "");
        EXPECT_TRUE(Log::Contains(c.logged));
    }

    // No desktop at all.
    ShareSheet::SetOpener(Opener("fake-open", 0));
    // SetUp has already removed WAYLAND_DISPLAY, so taking DISPLAY away as well leaves no sign of
    // a desktop.
    ScopedEnv noDisplay("DISPLAY", std::nullopt);
    Log::Take();
    Outcome out = ShareAndWait(shot);
    ASSERT_TRUE(out.called);
    EXPECT_EQ(out.result, ShareResult::NotShared);
    EXPECT_TRUE(Log::Contains("no desktop"));
    // The missing-file case used a script of the same name, so the absent record shows that the
    // opener was started neither there nor here.
    EXPECT_FALSE(fs::exists(tmp.path() / "fake-open.args"));
}

// The second share begins while the first one's callback is still running, so whatever Poll walks
// through has to put up with a new entry at that moment. A lost or repeated callback would show in
// the count.
TEST_F(ShareSheetTest, CallbackMayStartAnotherShare) {
    ShareSheet::SetOpener(Opener("fake-open", 0));
    fs::path shot = tmp.path() / "shot.png";
    WriteFile(shot, "png");
    int calls = 0;
    ShareSheet::Share(shot.string(), "", "", [&](ShareResult, const std::string&) {
        ++calls;
        ShareSheet::Share(shot.string(), "", "", [&](ShareResult, const std::string&) { ++calls; });
    });
    auto deadline = std::chrono::steady_clock::now() + 30s;
    while (calls < 2 && std::chrono::steady_clock::now() < deadline) {
        ShareSheet::Poll();
        std::this_thread::sleep_for(1ms);
    }
    EXPECT_EQ(calls, 2);
}

// ----------------------------------------------------------------------------- png writer

namespace {

std::vector<std::uint8_t> Pixels(int w, int h, int seed) {
    std::vector<std::uint8_t> px(static_cast<std::size_t>(w * h * 4));
    // A step of 37 visits all 256 byte values before repeating, so neighbouring bytes differ: seed
    // 1 gives 1, 38, 75, 112. Swapped channels show up, and the alpha bytes vary too.
    for (std::size_t i = 0; i < px.size(); ++i) px[i] = static_cast<std::uint8_t>(i * 37 + seed);
    return px;
}

// Reads a PNG back as RGBA bytes.
bool Load(const fs::path& file, int& w, int& h, int& bytesPerPixel, std::vector<std::uint8_t>& rgba) {
    SDL_Surface* img = IMG_Load(file.string().c_str());
    if (!img) return false;
    // Read before the conversion, which turns any picture into four bytes a pixel. This is what
    // tells an RGB file from an RGBA one.
    bytesPerPixel = img->format->BytesPerPixel;
    SDL_Surface* conv = SDL_ConvertSurfaceFormat(img, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(img);
    if (!conv) return false;
    w = conv->w;
    h = conv->h;
    rgba.clear();
    for (int y = 0; y < h; ++y) {
        // A surface row may be padded beyond w * 4 bytes, so rows are found by pitch and copied
        // one at a time.
        auto* row = static_cast<std::uint8_t*>(conv->pixels) + y * conv->pitch;
        rgba.insert(rgba.end(), row, row + w * 4);
    }
    SDL_FreeSurface(conv);
    return true;
}

}  // namespace

TEST(PngWriter, WritesRgbOrRgbaAndReplacesTheFileWhole) {
    TempDir tmp;
    fs::path file = tmp.path() / "shared img.png";
    int w = 0, h = 0, bpp = 0;
    std::vector<std::uint8_t> back;

    // RGB: alpha is dropped, colours stay, rows top first.
    auto px = Pixels(5, 3, 1);
    ASSERT_TRUE(PngWriter::Write(file.string(), 5, 3, px.data()));
    ASSERT_TRUE(Load(file, w, h, bpp, back));
    EXPECT_EQ(w, 5);
    EXPECT_EQ(h, 3);
    EXPECT_EQ(bpp, 3);
    ASSERT_EQ(back.size(), px.size());
    for (std::size_t i = 0; i < px.size(); ++i) {
        // The file has no alpha channel, so the conversion fills in 255 whatever alpha the source
        // pixels had.
        if (i % 4 == 3)
            ASSERT_EQ(back[i], 255) << i;
        else
            ASSERT_EQ(back[i], px[i]) << i;
    }

    // RGBA with a padded stride replaces the earlier file.
    auto padded = Pixels(4, 2, 9);
    padded.resize(4 * 2 * 4 + 8);
    std::vector<std::uint8_t> rows(static_cast<std::size_t>(2 * 20));
    // Spreads two rows of 16 bytes over a stride of 20, so row 1 moves from byte 16 to byte 20.
    // The four bytes between them must not appear in the picture.
    for (int y = 0; y < 2; ++y) std::copy_n(padded.begin() + y * 16, 16, rows.begin() + y * 20);
    ASSERT_TRUE(PngWriter::Write(file.string(), 4, 2, rows.data(), 20, true));
    ASSERT_TRUE(Load(file, w, h, bpp, back));
    EXPECT_EQ(w, 4);
    EXPECT_EQ(h, 2);
    EXPECT_EQ(bpp, 4);
    EXPECT_EQ(back, std::vector<std::uint8_t>(padded.begin(), padded.begin() + 32));

    // Nothing to write: refused, the file stays as it was.
    Log::Take();
    EXPECT_FALSE(PngWriter::Write(file.string(), 0, 2, rows.data()));
    EXPECT_FALSE(PngWriter::Write(file.string(), 4, 2, nullptr));
    // A row of four pixels needs 16 bytes, so a stride of 8 is refused.
    EXPECT_FALSE(PngWriter::Write(file.string(), 4, 2, rows.data(), 8));
    EXPECT_FALSE(PngWriter::Write((tmp.path() / "no-such-dir" / "x.png").string(), 4, 2, rows.data()));
    EXPECT_TRUE(Log::Contains("png:"));
    ASSERT_TRUE(Load(file, w, h, bpp, back));
    EXPECT_EQ(w, 4);
    // The one entry is the picture itself, so neither the replacement nor the refused writes left
    // a working copy beside it.
    EXPECT_EQ(std::distance(fs::directory_iterator(tmp.path()), fs::directory_iterator()), 1);
}

// A write that fails part way (a full disk, here a file size limit in a child process) or a
// target that is not a regular file is reported and leaves no file and no partial copy behind.
TEST(PngWriterDeathTest, AFailedWriteIsReportedAndLeavesNothing) {
    // In this style the child starts the test program afresh and runs this test up to the death
    // check, so it does not inherit threads in an unknown state.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    TempDir tmp;
    auto px = Pixels(64, 64, 3);
    auto body = [&] {
        signal(SIGXFSZ, SIG_IGN);  // the write fails with EFBIG instead of ending the process
        // The limit belongs to the child alone and ends with it, so the parent can go on writing
        // files of normal size.
        rlimit small{200, 200};
        setrlimit(RLIMIT_FSIZE, &small);
        Log::Take();
        bool written = PngWriter::Write((tmp.path() / "full.png").string(), 64, 64, px.data());
        bool none = std::distance(fs::directory_iterator(tmp.path()), fs::directory_iterator()) == 0;
        // The exit code carries the verdict to the parent: 0 needs the failed return, the empty
        // folder and the log message together.
        std::exit(!written && none && Log::Contains("png: cannot write") ? 0 : 1);
    };
    EXPECT_EXIT(body(), ::testing::ExitedWithCode(0), "");

    struct stat before {};
    ASSERT_EQ(stat("/dev/full", &before), 0);
    // Writing to this device fails as on a full disk. It also must not be swapped for a regular
    // file, as renaming a finished copy over it would do; the file type is checked for that below.
    EXPECT_FALSE(PngWriter::Write("/dev/full", 64, 64, px.data()));
    EXPECT_FALSE(PngWriter::Write(tmp.path().string(), 64, 64, px.data()));
    struct stat after {};
    ASSERT_EQ(stat("/dev/full", &after), 0);
    EXPECT_TRUE(S_ISCHR(after.st_mode)) << "the device is still a device";
    EXPECT_EQ(std::distance(fs::directory_iterator(tmp.path()), fs::directory_iterator()), 0);
}

// ---------------------------------------------------------------------------- credentials

// Runs only where tools/test.sh started a throwaway gnome-keyring (ROWBREAKER_TEST_KEYRING=1);
// there it must work. Elsewhere it would touch the developer's own keyring, so it skips.
TEST(Credentials, StoresReadsBackAndClearsInTheKeyring) {
    const char* marker = std::getenv("ROWBREAKER_TEST_KEYRING");
    if (!marker || std::string(marker) != "1")
        GTEST_SKIP() << "the keyring test runs through tools/test.sh, which starts a throwaway "
                        "gnome-keyring in a private D-Bus session";
    ASSERT_TRUE(std::getenv("DBUS_SESSION_BUS_ADDRESS")) << "tools/run_tests.sh must run inside dbus-run-session";

    // The process id keeps the entries of runs at the same time apart.
    const std::string user = "rowbreaker-test-" + std::to_string(getpid());
    const std::string other = user + "-other";
    // Holds spaces, a two-byte UTF-8 letter and the signs & = +, which would come back changed if
    // the text were re-encoded on the way.
    const std::string secret = "s3cret p\xC3\xA4ss & = +";
    Log::Take();
    ASSERT_TRUE(Credentials::Store(user, secret)) << "the test keyring is not reachable";
    // A second user shows that entries are told apart by name: it must survive both the
    // replacement and the clearing of the first.
    ASSERT_TRUE(Credentials::Store(other, "other"));
    EXPECT_EQ(Credentials::Lookup(user), secret);
    EXPECT_EQ(Credentials::Lookup(other), "other");

    ASSERT_TRUE(Credentials::Store(user, "changed"));  // replaces, does not add
    EXPECT_EQ(Credentials::Lookup(user), "changed");

    EXPECT_TRUE(Credentials::Clear(user));
    EXPECT_EQ(Credentials::Lookup(user), std::nullopt);
    EXPECT_TRUE(Credentials::Clear(user));  // clearing nothing is fine
    EXPECT_EQ(Credentials::Lookup(other), "other");
    EXPECT_TRUE(Credentials::Clear(other));
    EXPECT_FALSE(Log::Contains("s3cret"));
}

// Without a secret service nothing is stored or removed, the log says so, and nothing hangs. Runs in a
// fresh child process so that no D-Bus connection of this one is reused.
TEST(CredentialsDeathTest, WithoutASecretServiceNothingIsStored) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    auto body = [] {
        bool allFine = true;
        // Two ways to have no bus: an address whose socket does not exist, and no address at all.
        for (std::optional<std::string> bus : {std::optional<std::string>("unix:path=/nonexistent/rowbreaker-bus"),
                                               std::optional<std::string>()}) {
            ScopedEnv address("DBUS_SESSION_BUS_ADDRESS", bus);
            // Without an address, D-Bus clients may look for a socket named bus in this folder, so
            // it has to point nowhere too.
            ScopedEnv runtime("XDG_RUNTIME_DIR", "/nonexistent");
            Log::Take();
            bool stored = Credentials::Store("Pass", "hunter2-secret");
            auto found = Credentials::Lookup("Pass");
            // Clearing cannot be done either, and says so rather than report success.
            bool cleared = Credentials::Clear("Pass");
            // Adding the two bools and comparing with 1 demands exactly one of the two removal
            // messages. A failed first round keeps allFine false through the second.
            allFine = allFine && !stored && !found && !cleared && Log::Contains("not stored") &&
                      Log::Contains("cannot be removed") + Log::Contains("could not remove") == 1 &&
                      !Log::Contains("hunter2");
        }
        std::exit(allFine ? 0 : 1);
    };
    // The pattern is matched against the child's error output, so the message has to reach that
    // stream as well as the log that Contains searches.
    EXPECT_EXIT(body(), ::testing::ExitedWithCode(0), "not stored");
}
