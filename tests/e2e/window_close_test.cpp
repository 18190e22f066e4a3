// Closing the game's window the way a desktop does (WM_DELETE_WINDOW) ends the program with
// status 0 and the store committed.
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "game_process.h"

// Last: Xlib defines macros (None, Status, Bool) that would clash with the headers above.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace {

using Clock = std::chrono::steady_clock;

// Other tests open and close windows on the same display meanwhile: a window that goes
// between listing and asking is an X error, which by default would end this process.
int IgnoreXError(Display*, XErrorEvent*) { return 0; }

// Kills the program if the test ends before it did.
struct Child {
    pid_t pid = -1;
    bool waited = false;
    ~Child() {
        if (pid > 0 && !waited) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
    }
};

// The top-level window whose _NET_WM_PID is pid (SDL sets it), or 0.
Window WindowOf(Display* d, Window w, long pid, Atom pidAtom) {
    Atom type;
    int format;
    unsigned long count, after;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(d, w, pidAtom, 0, 1, False, XA_CARDINAL, &type, &format, &count, &after,
                           &data) == Success &&
        data) {
        long got = count ? *reinterpret_cast<long*>(data) : 0;
        XFree(data);
        if (got == pid) return w;
    }
    Window root, parent, *kids = nullptr;
    unsigned int n = 0;
    if (!XQueryTree(d, w, &root, &parent, &kids, &n)) return 0;
    Window found = 0;
    for (unsigned i = 0; i < n && !found; ++i) found = WindowOf(d, kids[i], pid, pidAtom);
    if (kids) XFree(kids);
    return found;
}

TEST(WindowClose, TheDesktopsCloseRequestEndsTheProgram) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display (run through tools/test.sh)";
    Display* d = XOpenDisplay(nullptr);
    ASSERT_NE(d, nullptr);
    XSetErrorHandler(IgnoreXError);
    e2e::TempDir data;
    std::vector<std::string> args{ROWBREAKER_BINARY, "--start", "classic", "--data-dir", data.path()};
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    Child child;
    ASSERT_EQ(posix_spawn(&child.pid, ROWBREAKER_BINARY, nullptr, nullptr, argv.data(), environ), 0);
    const pid_t pid = child.pid;

    // The window may be replaced while the program starts (a renderer that falls back makes a
    // new one), so a request to a window that has just gone is no error here: the window is
    // looked up again and the request sent again until the program has ended.
    XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
    Atom pidAtom = XInternAtom(d, "_NET_WM_PID", False);
    Window w = 0;
    for (auto until = Clock::now() + std::chrono::seconds(20); !w && Clock::now() < until;) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        w = WindowOf(d, DefaultRootWindow(d), pid, pidAtom);
    }
    ASSERT_NE(w, 0u) << "the game's window did not appear";
    std::this_thread::sleep_for(std::chrono::milliseconds(500));  // a few frames of play

    auto sendClose = [&](Window target) {
        XEvent e{};
        e.xclient.type = ClientMessage;
        e.xclient.window = target;
        e.xclient.message_type = XInternAtom(d, "WM_PROTOCOLS", False);
        e.xclient.format = 32;
        e.xclient.data.l[0] = static_cast<long>(XInternAtom(d, "WM_DELETE_WINDOW", False));
        e.xclient.data.l[1] = CurrentTime;
        XSendEvent(d, target, False, NoEventMask, &e);
        XSync(d, False);
    };
    auto sent = Clock::now();
    sendClose(w);

    int status = 0;
    bool ended = false;
    auto resend = sent + std::chrono::seconds(2);
    for (auto until = sent + std::chrono::seconds(20); !ended && Clock::now() < until;) {
        ended = waitpid(pid, &status, WNOHANG) == pid;
        if (ended) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        if (Clock::now() > resend) {
            if (Window again = WindowOf(d, DefaultRootWindow(d), pid, pidAtom)) {
                sent = Clock::now();
                sendClose(again);
            }
            resend = Clock::now() + std::chrono::seconds(2);
        }
    }
    double ms = std::chrono::duration<double, std::milli>(Clock::now() - sent).count();
    child.waited = ended;
    XCloseDisplay(d);
    ASSERT_TRUE(ended) << "the program did not end after its window was closed";
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_TRUE(std::filesystem::exists(data.path() + "/prefs.sqlite"));
    RecordProperty("closeToExitMs", std::to_string(ms));  // a figure, not a limit
}

}  // namespace
