/*
 * Turns the store's reports into cards shown one at a time. Each frame Update takes the new
 * reports, queues the text of those not told yet, and shows the front one if no card is up; Close
 * only hides the card, which lets a later Update bring the next. The component sits on a root that
 * stays on and switches just its Panel child, so the polling goes on while no card is visible.
 */
#include "game/ui/store_notice.h"

#include "engine/platform/log.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/ui_rect.h"
#include "game/ui/ui_style.h"

namespace game {

using Kind = eng::StoreReport::Kind;

// Above every screen and panel.
constexpr int kNoticeOrder = 1000;

std::string StoreNotice::TextFor(const eng::StoreReport& r) {
    switch (r.kind) {
        case Kind::MovedAside:
            // The detail is put in as the file's name: a detail of "old.sav" ends the text with
            // "kept as old.sav."
            return "Your saved progress could not be read, so a new one was started. The old file was "
                   "kept as " + r.detail + ".";
        case Kind::ReadOnly:
            return "Your progress is shown, but it cannot be saved this run: the save file cannot be "
                   "written.";
        case Kind::MemoryOnly:
            return "Your progress cannot be saved this run: the save file cannot be used, so it is left "
                   "as it is.";
        case Kind::DiskFull:
            return "The disk is full, so your progress cannot be saved right now. It will be saved as "
                   "soon as there is space again.";
        case Kind::WriteFailed:
            return "Your progress cannot be saved right now. The game will keep trying.";
        // Good news needs no card; the empty text makes Update skip the report.
        case Kind::WritingAgain:
            return "";
    }
    return "";
}

void StoreNotice::Start() {
    if (okButton) okButton->onClick += [this] { Close(); };
}

void StoreNotice::Update() {
    if (eng::Store* store = eng::Store::Current()) {
        for (const eng::StoreReport& r : store->TakeReports()) {
            std::string text = TextFor(r);
            // The empty text is tested first, so a silent kind never enters told_. The insert
            // fails for a kind already there: of two DiskFull reports the second is dropped, even
            // if WritingAgain came between them.
            if (text.empty() || !told_.insert(static_cast<int>(r.kind)).second) continue;
            eng::Log::Line("Notice: " + text);
            waiting_.push_back(std::move(text));
        }
    }
    // Without a panel the texts stay queued instead of being lost.
    if (!showing() && !waiting_.empty() && panel) {
        if (message) message->text = waiting_.front();
        // Removed as soon as it is shown, so closing the card needs no change to the queue.
        waiting_.pop_front();
        panel->SetActive(true);
    }
}

void StoreNotice::Close() {
    if (panel) panel->SetActive(false);
}

bool StoreNotice::showing() const { return panel && panel->activeSelf(); }

eng::GameObject* BuildStoreNotice(eng::GameObject* canvas) {
    using namespace ui_style;
    eng::GameObject* root = canvas->scene()->CreateObject("StoreNotice", canvas);
    root->AddComponent<eng::UIRect>(eng::Vec2{5.625f, 10.f});
    eng::GameObject* panel = canvas->scene()->CreateObject("Panel", root);
    panel->AddComponent<eng::UIRect>(eng::Vec2{5.625f, 10.f});
    eng::GameObject* card = PanelCard(panel, {4.6f, 4.0f});
    Text(card, "Title", "SAVED PROGRESS", {4.f, 0.5f}, 0.26f, {0, 1.5f}, eng::TextAlign::Center, 4)->bold = true;
    eng::Label* message = Text(card, "Message", "", {4.0f, 2.0f}, 0.17f, {0, 0.2f}, eng::TextAlign::Center, 4);
    message->wrap = true;
    eng::Button* ok = GameButton(card, "OkButton", "OK", {1.6f, 0.6f}, {0, -1.4f}, kBlue, 4);
    // Done while the panel is still on and complete, before the component is added.
    RaiseSorting(root, kNoticeOrder);

    auto* notice = root->AddComponent<StoreNotice>();
    notice->panel = panel;
    notice->message = message;
    notice->okButton = ok;
    // Starts hidden; Update switches it on for the first text.
    panel->SetActive(false);
    return root;
}

}  // namespace game
