/*
 * Turns SIGTERM and SIGINT into a flag and a byte in a pipe, so a loop can check requested() or
 * wait on wakeFd(). The handler shares only these two with the rest and keeps to calls allowed
 * inside a signal handler.
 */
#include "engine/platform/stop_signal.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>

namespace eng {

namespace {

volatile std::sig_atomic_t gSignal = 0;
int gWake[2] = {-1, -1};

void OnStop(int sig) {
    // write may change errno under the interrupted code, so it is put back at the end.
    int saved = errno;
    // The first signal wins: SIGINT after SIGTERM still reports SIGTERM.
    if (gSignal == 0) gSignal = sig;
    if (gWake[1] >= 0) {
        char byte = 1;
        ssize_t ignored = write(gWake[1], &byte, 1);
        (void)ignored;
    }
    // A second one of these ends the process the usual way.
    struct sigaction dfl {};
    dfl.sa_handler = SIG_DFL;
    sigemptyset(&dfl.sa_mask);
    sigaction(sig, &dfl, nullptr);
    errno = saved;
}

}  // namespace

void StopSignal::Install() {
    static bool installed = false;
    if (installed) return;
    installed = true;
    // The pipe comes before the handlers that write to it. Non-blocking, so a full pipe cannot
    // stall the handler; if creation fails, the flag alone works.
    if (pipe2(gWake, O_CLOEXEC | O_NONBLOCK) != 0) gWake[0] = gWake[1] = -1;
    struct sigaction sa {};
    sa.sa_handler = OnStop;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = 0;  // no SA_RESTART: a blocking read returns and the loop looks again
    sigaction(SIGTERM, &sa, nullptr);
    sigaction(SIGINT, &sa, nullptr);
    struct sigaction ign {};
    ign.sa_handler = SIG_IGN;
    sigemptyset(&ign.sa_mask);
    sigaction(SIGPIPE, &ign, nullptr);
}

bool StopSignal::requested() { return gSignal != 0; }
int StopSignal::number() { return gSignal; }

const char* StopSignal::name() {
    switch (gSignal) {
        case SIGTERM: return "SIGTERM";
        case SIGINT: return "SIGINT";
        default: return "";
    }
}

int StopSignal::wakeFd() { return gWake[0]; }

}  // namespace eng
