/*
 * Collects input events in a queue and turns them into one steady picture per frame. The Inject
 * functions append events; BeginFrame runs the pump, clears the last frame's results and drains
 * the queue into the state that the getters read. That state is a single State object behind S().
 * What does not fit into one frame stays queued for the next.
 */
#include "engine/input/input.h"

#include <deque>

#include "engine/platform/stop_signal.h"
#include "engine/scene/static_reset.h"

namespace eng {

namespace {

// One struct serves all kinds: `kind` tells which of the other fields were filled in, and the rest
// keep their defaults.
struct RawEvent {
    enum Kind { Button, Move, Text, KeyPress, Scroll, FocusLost };
    explicit RawEvent(Kind k) : kind(k) {}
    Kind kind;
    int button = 0;
    bool down = false;
    Vec2 pos;
    Key key = Key::Return;
    std::string text;
    float scroll = 0;
};

// held, position and consumed carry over from frame to frame, while pressed, released, moved,
// text, scroll and focusLost are cleared by each BeginFrame.
struct State {
    std::deque<RawEvent> queue;
    bool held[Input::kButtons] = {};
    bool pressed[Input::kButtons] = {};
    bool released[Input::kButtons] = {};
    Vec2 position;
    bool moved = false;
    std::vector<TextEvent> text;
    float scroll = 0;
    bool focusLost = false;
    bool quit = false;
    bool consumed = false;  // button 0's gesture belongs to the interface
    std::function<void()> pump;
};

// Built at first use, so it is ready even for calls made while other statics are being
// initialized.
State& S() {
    static State s;
    return s;
}

bool ValidButton(int b) { return b >= 0 && b < Input::kButtons; }

// Events nobody latches (no InputSystem in the scene) must not pile up without end.
constexpr std::size_t kMaxQueued = 4096;

// A full queue loses its oldest event. If that was a press, its later release matches the held
// state and BeginFrame takes it as a mere move.
void Enqueue(RawEvent e) {
    auto& q = S().queue;
    if (q.size() >= kMaxQueued) q.pop_front();
    q.push_back(std::move(e));
}

}  // namespace

ENG_STATIC_RESET({
    // The window's pump outlives scenes; everything else starts afresh.
    auto pump = std::move(S().pump);
    Input::Reset();
    S().pump = std::move(pump);
});

bool Input::GetMouseButtonDownRaw(int b) { return ValidButton(b) && S().pressed[b]; }
bool Input::GetMouseButtonRaw(int b) { return ValidButton(b) && S().held[b]; }
bool Input::GetMouseButtonUpRaw(int b) { return ValidButton(b) && S().released[b]; }
// These three hide button 0 while its gesture is consumed; the Raw ones above still report it, and
// other buttons are unaffected.
bool Input::GetMouseButtonDown(int b) { return !(b == 0 && S().consumed) && GetMouseButtonDownRaw(b); }
bool Input::GetMouseButton(int b) { return !(b == 0 && S().consumed) && GetMouseButtonRaw(b); }
bool Input::GetMouseButtonUp(int b) { return !(b == 0 && S().consumed) && GetMouseButtonUpRaw(b); }
// Lasts until a BeginFrame starts with button 0 up. The frame that latches the release is
// therefore still covered, and GetMouseButtonUp(0) stays false in it.
void Input::ConsumePointer() { S().consumed = true; }
bool Input::pointerConsumed() { return S().consumed; }
Vec3 Input::mousePosition() { return {S().position.x, S().position.y, 0}; }
bool Input::pointerMovedThisFrame() { return S().moved; }

const std::vector<TextEvent>& Input::textEvents() { return S().text; }

std::string Input::inputString() {
    std::string out;
    for (auto& e : S().text)
        if (!e.isKey) out += e.text;
    return out;
}

// isKey has to be tested as well, because text entries carry Key::Return as a filler.
bool Input::GetKeyDown(Key key) {
    for (auto& e : S().text)
        if (e.isKey && e.key == key) return true;
    return false;
}

float Input::scrollDelta() { return S().scroll; }
bool Input::focusLost() { return S().focusLost; }

bool Input::quitRequested() { return S().quit || StopSignal::requested(); }
void Input::RequestQuit() { S().quit = true; }

// Down and up become button 0 events that carry their own position, so no separate move is needed
// before them.
void Input::InjectPointer(PointerPhase phase, Vec2 px) {
    if (phase == PointerPhase::Move) {
        RawEvent e(RawEvent::Move);
        e.pos = px;
        Enqueue(std::move(e));
    } else {
        InjectButton(0, phase == PointerPhase::Down, px);
    }
}

void Input::InjectButton(int button, bool down, Vec2 px) {
    if (!ValidButton(button)) return;
    RawEvent e(RawEvent::Button);
    e.button = button;
    e.down = down;
    e.pos = px;
    Enqueue(std::move(e));
}

void Input::InjectText(const std::string& utf8) {
    if (utf8.empty()) return;
    RawEvent e(RawEvent::Text);
    e.text = utf8;
    Enqueue(std::move(e));
}

void Input::InjectKey(Key key) {
    RawEvent e(RawEvent::KeyPress);
    e.key = key;
    Enqueue(std::move(e));
}

void Input::InjectScroll(float steps) {
    RawEvent e(RawEvent::Scroll);
    e.scroll = steps;
    Enqueue(std::move(e));
}

void Input::InjectFocusLost() { Enqueue(RawEvent(RawEvent::FocusLost)); }

void Input::SetEventPump(std::function<void()> pump) { S().pump = std::move(pump); }

void Input::BeginFrame() {
    State& s = S();
    // Runs before the queue is drained, so events the pump injects count in this same frame.
    if (s.pump) s.pump();
    // A consumed gesture ends with the frame of its release.
    if (s.consumed && !s.held[0]) s.consumed = false;
    for (int b = 0; b < kButtons; ++b) s.pressed[b] = s.released[b] = false;
    s.moved = false;
    s.text.clear();
    s.scroll = 0;
    s.focusLost = false;
    // Take events in order until one would change a button a second time this frame: that one
    // and everything after it wait for the next frame, so no press or release is lost.
    bool changed[kButtons] = {};
    // Example: down, up, down queued together take three frames, one change in each.
    while (!s.queue.empty()) {
        RawEvent& e = s.queue.front();
        if (e.kind == RawEvent::Button) {
            if (e.down == s.held[e.button]) {  // a repeat of the current state: only a move
                if (!(e.pos == s.position)) s.moved = true;
                s.position = e.pos;
                s.queue.pop_front();
                continue;
            }
            // The event stays at the front and holds back all behind it, even moves and text. The
            // count is per button, so presses of two different buttons can share a frame.
            if (changed[e.button]) break;
            changed[e.button] = true;
            s.held[e.button] = e.down;
            (e.down ? s.pressed : s.released)[e.button] = true;
            if (!(e.pos == s.position)) s.moved = true;
            s.position = e.pos;
        } else if (e.kind == RawEvent::Move) {
            if (!(e.pos == s.position)) s.moved = true;
            s.position = e.pos;
        } else if (e.kind == RawEvent::Text) {
            s.text.push_back(TextEvent{false, Key::Return, std::move(e.text)});
        } else if (e.kind == RawEvent::Scroll) {
            // Two steps up and one down in the same frame give 1.
            s.scroll += e.scroll;
        } else if (e.kind == RawEvent::FocusLost) {
            s.focusLost = true;
        } else {
            s.text.push_back(TextEvent{true, e.key, {}});
        }
        s.queue.pop_front();
    }
    // Comes last, so subscribers see the complete new frame.
    onLatched().Invoke();
}

Hook<>& Input::onLatched() {
    // Outside the state that Reset forgets: subscribers (the interface systems) leave by
    // themselves when they go.
    static Hook<> latched;
    return latched;
}

// Drops the queue, the held buttons and the pump as well, which is why the static reset above
// carries the pump across this call. Subscribers of onLatched() stay.
void Input::Reset() {
    S() = State{};
}

}  // namespace eng
