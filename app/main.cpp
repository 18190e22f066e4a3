// Rowbreaker: the program. Parses the command line, opens the store, builds the scene and runs
// it in a window, or headless under the driver.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <thread>
#include <vector>

#include "app/demo_scene.h"
#include "app/driver_host.h"
#include "app/options.h"
#include "engine/input/input.h"
#include "engine/platform/clock.h"
#include "engine/platform/folder_lock.h"
#include "engine/platform/log.h"
#include "engine/platform/open_url.h"
#include "engine/platform/paths.h"
#include "engine/platform/random.h"
#include "engine/platform/settings.h"
#include "engine/platform/stop_signal.h"
#include "engine/render/render_system.h"
#include "engine/runtime/runtime.h"
#include "engine/scene/scene.h"
#include "engine/store/store.h"
#include "engine/time/time.h"
#include "game/scene/game_scene.h"
#include "game/scene/level_check.h"

namespace {

// A desktop session to open a window on (or a video driver chosen on purpose).
bool HasDisplay() {
    // A variable set to an empty value counts as unset, and the loop goes on to the next one.
    for (const char* var : {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"}) {
        const char* v = std::getenv(var);
        if (v && *v) return true;
    }
    return false;
}

// Each pass gives the scene the real time between the starts of two frames, so the sleep at the
// end of one pass is part of the next dt. The first dt is close to zero, because last is taken
// just before the loop.
int RunWindow(eng::Scene& scene) {
    using Clock = std::chrono::steady_clock;
    auto last = Clock::now();
    while (!eng::Input::quitRequested()) {
        auto now = Clock::now();
        float dt = std::chrono::duration<float>(now - last).count();
        last = now;
        scene.Frame(dt, true);
        int cap = eng::Time::targetFrameRate();
        auto* rs = scene.GetSystem<eng::RenderSystem>();
        // The backend may answer with another rate than the one asked for; 0 or less skips the
        // sleep below.
        if (rs && rs->backend()) cap = rs->backend()->PacedFrameRate(cap);
        if (cap > 0) {
            // The deadline counts from the start of the frame, so the work is part of the budget:
            // at a cap of 60 a frame has about 16.7 ms, and one that took 5 ms sleeps for the
            // other 11.7. A frame that overran has its deadline in the past and the loop goes on
            // at once.
            auto frameEnd = now + std::chrono::duration_cast<Clock::duration>(
                                      std::chrono::duration<double>(1.0 / cap));
            std::this_thread::sleep_until(frameEnd);
        }
    }
    return 0;
}

// Opens a command script: a file or a pipe, never a folder.
bool OpenScript(const std::string& path, int& fd, std::string& why) {
    // Close-on-exec keeps the descriptor out of other programs started from this one.
    fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    struct stat st {};
    // Opening a folder for reading can succeed, so the kind is tested on the open descriptor. The
    // reason is taken from errno before the close below can change it.
    if (fd < 0 || fstat(fd, &st) != 0) {
        why = std::strerror(errno);
    } else if (S_ISDIR(st.st_mode)) {
        why = "is a folder, not a file of commands";
    } else {
        return true;
    }
    // Both failures meet here: a descriptor that was opened is given back, and fd becomes -1,
    // which main reads as no script.
    if (fd >= 0) close(fd);
    fd = -1;
    return false;
}

// --check-levels: every layout through the parser, then the chosen catalogue entries played
// by the bot, one JSON line each, and the Markdown report.
int RunLevelCheck(const app::Options& o) {
    // The last argument 0 keeps a value that is already set, so a driver chosen in the environment
    // wins over the dummy one.
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    eng::Log::SetEcho(false);
    int from = 0, to = 131;
    if (!o.checkOnly.empty()) {
        // "5-9" gives from 5 and to 9. "7" has no dash, so the first substr takes the whole text
        // and to repeats from. The loop below includes both ends.
        const auto dash = o.checkOnly.find('-');
        from = std::atoi(o.checkOnly.substr(0, dash).c_str());
        to = dash == std::string::npos ? from : std::atoi(o.checkOnly.substr(dash + 1).c_str());
    }
    const auto began = std::chrono::steady_clock::now();
    std::vector<std::string> broken = game::CheckShippedLayouts();
    // Goes to standard error, so the lines this function writes to standard output are all JSON.
    for (auto& e : broken) std::cerr << "broken layout: " << e << "\n";
    game::LevelCheckOptions options;
    if (o.seed) options.seed = *o.seed;
    std::vector<nlohmann::ordered_json> results;
    for (int i = from; i <= to; ++i) {
        results.push_back(game::CheckLevel(i, options));
        // Flushed line by line, so a reader can follow a long check while later levels are still
        // being played.
        std::cout << results.back().dump() << std::endl;
    }
    const double real =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    const std::string table = game::LevelCheckTable(results, broken, real);
    if (!o.checkOut.empty()) {
        std::ofstream out(o.checkOut);
        out << table;
    }
    int cleared = 0;
    // A bool adds as 0 or 1, so this counts the levels that were cleared.
    for (auto& r : results) cleared += r["cleared"].get<bool>();
    std::cout << nlohmann::ordered_json{{"levels", results.size()}, {"cleared", cleared},
                                        {"brokenLayouts", broken.size()}, {"realSeconds", real}}
                     .dump()
              << std::endl;
    // A broken layout fails the check even when each chosen level was cleared, since all layouts
    // are parsed whatever the range.
    return broken.empty() && cleared == static_cast<int>(results.size()) ? 0 : 1;
}

}  // namespace

// The order of the steps matters: options, script and folder lock are settled before the log and
// the store are opened, and the store opens before the scene and closes after it. Exit code 2
// stands for input that cannot be used (options, script, config, clock), 1 for a display, data
// folder or window that cannot be had, or for a failed level check.
int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string error;
    auto parsed = app::ParseOptions(args, error);
    if (!parsed) {
        std::fprintf(stderr, "rowbreaker: %s\n%s", error.c_str(), app::Usage());
        return 2;
    }
    const app::Options& o = *parsed;
    // Looked at only after parsing has succeeded, so "--help --bogus" reports the unknown option
    // and returns 2; the usage text is printed either way.
    if (o.help) {
        std::fputs(app::Usage(), stdout);
        return 0;
    }
    if (o.headless) {
        // No sound card and no window: SDL's dummy drivers.
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        setenv("SDL_VIDEODRIVER", "dummy", 0);
        eng::Log::SetEcho(std::getenv("ROWBREAKER_ECHO_LOG") != nullptr);
    }

    // Leaves before the display test, the folder lock and the store, so a check needs none of them
    // from main.
    if (o.checkLevels) return RunLevelCheck(o);

    if (!o.headless && !HasDisplay()) {
        std::fprintf(stderr,
                     "rowbreaker: no display to open a window on (DISPLAY and WAYLAND_DISPLAY "
                     "are unset); use --headless to run without one\n");
        return 1;
    }
    // A script is opened before anything starts, so a bad one stops the program at once.
    int scriptFd = -1;
    if (!o.script.empty()) {
        std::string why;
        if (!OpenScript(o.script, scriptFd, why)) {
            std::fprintf(stderr, "rowbreaker: --script %s: %s\n", o.script.c_str(), why.c_str());
            return 2;
        }
    }
    eng::StopSignal::Install();
    // Has to come before the lock, the log and the store, which all take their place from Paths.
    if (!o.dataDir.empty()) eng::Paths::SetDataDir(o.dataDir);
    // One copy of the game per data folder: two would overwrite each other's progress.
    std::string lockHolder;
    // Declared before the store and the scene, so it lives longer than both, on early returns too.
    // The folder stays claimed until the last progress has been written.
    auto folderLock = eng::FolderLock::Acquire(eng::Paths::DataDir(), lockHolder);
    if (!folderLock) {
        // The joined "process" string is a temporary that lasts until the end of this statement,
        // so its c_str() is valid for the call; it could not be kept in a pointer for later.
        std::fprintf(stderr, "rowbreaker: the data folder %s is in use by another copy of the game (%s); "
                     "close that one first\n",
                     eng::Paths::DataDir().c_str(),
                     lockHolder.empty() ? "process unknown" : ("process " + lockHolder).c_str());
        return 1;
    }
    eng::Paths::StartLogFile();
    if (std::string why; !o.config.empty() && !eng::Settings::LoadFile(o.config, &why)) {
        std::fprintf(stderr, "rowbreaker: --config %s: %s\n", o.config.c_str(), why.c_str());
        return 2;
    }
    if (!o.clock.empty() && !eng::Clock::SetFixed(o.clock)) {
        std::fprintf(stderr, "rowbreaker: --clock takes a local time such as 2026-12-23T10:00:00+07:00\n");
        return 2;
    }
    // Asked only after the config has been loaded, so an entry from that file is kept.
    if (o.headless && !eng::Settings::Has("connectivityUrl")) {
        // A scripted run reaches nothing outside unless its config names an address.
        eng::Settings::Set("connectivityUrl", "");
    }
    if (o.headless) {
        // A scripted run records the links it would open instead of starting a browser.
        eng::SetOpenURLHandler([](const std::string& url) {
            eng::Log::Line("Open URL: " + url);
            return true;
        });
    }
    // Seeded before the scene is built, because building already draws random numbers, such as the
    // demo's ball positions. Without --seed the number comes from the system clock and not from
    // eng::Clock, so --clock alone does not make a run repeat.
    eng::Random::Seed(o.seed ? *o.seed
                             : static_cast<std::uint64_t>(
                                   std::chrono::system_clock::now().time_since_epoch().count()));

    auto store = eng::Store::Open(eng::Paths::StoreFile());
    eng::Store::SetCurrent(store.get());

    // The block below ends the scene before store.reset() runs, so code that saves while the scene
    // is taken down still has an open store. rc stands outside it to survive the block.
    int rc = 0;
    {
        eng::Scene scene;
        // Has to come first: the render system fetched on the next line is used without a null
        // test.
        eng::InstallEngineSystems(scene);
        auto* render = scene.GetSystem<eng::RenderSystem>();
        bool open = o.headless ? render->OpenOffscreen(o.width, o.height)
                               : render->OpenWindow(o.width, o.height);
        if (!open) {
            std::fprintf(stderr, "rowbreaker: cannot open a %s: %s\n",
                         o.headless ? "drawing surface" : "window (is there a display?)",
                         render->error().c_str());
            return 1;
        }

        game::GameSceneOptions gameOptions;
        // No start mode: the welcome picture and the menus (the bot plays classic games).
        gameOptions.start = o.start.empty() && o.autoplay ? "classic" : o.start;
        gameOptions.checkConnection = true;
        gameOptions.autoplay = o.autoplay;
        gameOptions.turns = o.turns;
        if (o.demo)
            app::BuildDemoScene(scene);
        else
            game::BuildGameScene(scene, gameOptions);

        if (o.headless || !o.script.empty()) {
            app::DriverHostImpl host(scene, o.frameTime);
            // Headless frames are played without being drawn, which keeps long scripts quick;
            // Screenshot draws its own picture when asked.
            host.drawFrames = !o.headless;
            // The demo has no game state to add, so the function stays empty and DescribeState
            // skips it.
            if (!o.demo) host.describeGame = game::DescribeGameState;
            eng::Driver driver(host);
            // With a script, or with 0 turns, the run goes to the driver instead. ParseOptions
            // accepts --turns only together with --headless, so this loop has no window to pace
            // it.
            if (o.autoplay && o.turns > 0 && o.script.empty()) {
                // A soak or benchmark run: play until the bot has played its turns, as fast as
                // the machine goes, and report how fast and how smooth that was.
                using Clock = std::chrono::steady_clock;
                auto began = Clock::now();
                double longest = 0, longestRowStep = 0;
                int rows = game::RowsSpawned();
                // Speed over each third of the turns: it should not fall as the board fills.
                std::vector<double> thirds;
                auto thirdBegan = began;
                // Each third has a start in real time and one in simulated time; dividing the two
                // spans gives its speed.
                double thirdSimBegan = eng::Time::time();
                bool started = false;
                while (!eng::Input::quitRequested() && !game::AutoplayFinished()) {
                    auto t0 = Clock::now();
                    host.StepFrame();
                    auto t1 = Clock::now();
                    if (!started) {
                        started = true;
                        eng::Log::Line("autoplay: the first frame is played; up to " +
                                       std::to_string(o.turns) + " turns");
                    }
                    double ms = std::chrono::duration<double, std::milli>(t1 - t0).count();
                    longest = std::max(longest, ms);
                    // The counter moved during this frame, so this is a frame that added a row;
                    // the slowest of these is kept apart from the slowest of all.
                    if (game::RowsSpawned() != rows) {
                        rows = game::RowsSpawned();
                        longestRowStep = std::max(longestRowStep, ms);
                    }
                    // With 30 turns the first third closes at turn 10 (10 * 3 >= 30 * 1) and the
                    // second at turn 20 (20 * 3 >= 30 * 2). Multiplying avoids the rounding of 30
                    // / 3 for counts that 3 does not divide.
                    if (thirds.size() < 2 &&
                        game::AutoplayTurns() * 3 >= o.turns * int(thirds.size() + 1)) {
                        double real = std::chrono::duration<double>(t1 - thirdBegan).count();
                        thirds.push_back(real > 0 ? (eng::Time::time() - thirdSimBegan) / real : 0);
                        thirdBegan = t1;
                        thirdSimBegan = eng::Time::time();
                    }
                }
                auto ended = Clock::now();
                double real = std::chrono::duration<double>(ended - began).count();
                double lastReal = std::chrono::duration<double>(ended - thirdBegan).count();
                // The last stretch is closed here, not in the loop. A run stopped early therefore
                // reports fewer than three values, and the last one covers whatever was played
                // since the previous mark.
                thirds.push_back(lastReal > 0 ? (eng::Time::time() - thirdSimBegan) / lastReal : 0);
                auto summary = game::AutoplaySummary();
                summary["simulatedPerRealSecondByThird"] = thirds;
                summary["realSeconds"] = real;
                summary["simulatedPerRealSecond"] = real > 0 ? eng::Time::time() / real : 0;
                summary["longestFrameMs"] = longest;
                summary["longestRowStepFrameMs"] = longestRowStep;
                if (eng::StopSignal::requested()) summary["stopped"] = eng::StopSignal::name();
                std::cout << summary.dump() << std::endl;
            } else {
                driver.Run(scriptFd >= 0 ? scriptFd : STDIN_FILENO, std::cout);
            }
        } else {
            rc = RunWindow(scene);
            // The window goes at once; taking the scene down and the last commit follow.
            render->HideWindow();
        }
    }
    if (scriptFd >= 0) close(scriptFd);
    if (eng::StopSignal::requested())
        eng::Log::Line(std::string("Stopped by ") + eng::StopSignal::name() + "; progress saved");
    store.reset();
    return rc;
}
