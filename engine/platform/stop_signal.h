// StopSignal: SIGTERM and SIGINT ask the program to stop instead of killing it, so the main
// loop ends at the next frame and the store commits on the way out. A second signal of the
// same kind kills at once (the default action is back after the first). SIGPIPE is ignored:
// a reader that went away makes a write fail instead of ending the process.
#pragma once

namespace eng {

class StopSignal {
public:
    // Installs the handlers (once; later calls do nothing).
    static void Install();
    // True once a stop signal arrived.
    static bool requested();
    // The signal that arrived (SIGTERM, SIGINT), 0 for none.
    static int number();
    // "SIGTERM", "SIGINT" or "" for none.
    static const char* name();
    // A descriptor that turns readable when a stop signal arrives, for waits that poll
    // (-1 before Install).
    static int wakeFd();
};

}  // namespace eng
