/*
 * Probes an address in a coroutine and shows the outcome on two groups of a menu strip. Init
 * starts or restarts the probe, Check records its result in checking_ and failed_, and the play
 * and idle handlers hide the groups or restore them from those flags.
 */
#include "game/services/check_connection.h"

#include "engine/net/http.h"
#include "engine/platform/log.h"
#include "engine/scene/game_object.h"
#include "engine/time/routine.h"
#include "engine/ui/button.h"
#include "game/core/game_core_manager.h"
#include "game/services/links.h"

namespace game {

namespace {
void SetOn(const eng::ObjectRef& o, bool on) {
    if (eng::GameObject* g = o.Get()) g->SetActive(on);
}
}  // namespace

void CheckConnection::Start() {
    if (eng::Button* b = checkAgain.Get()) againSub_ = b->onClick.Subscribe([this] { Init(); });
    // The strip belongs to the menus: out of the way while a game is played.
    playSub_ = GameCoreManager::ActionOnPlay.Subscribe([this] {
        inGame_ = true;
        SetOn(checkingGroup, false);
        SetOn(nointernet, false);
    });
    idleSub_ = GameCoreManager::ActionOnIdle.Subscribe([this] {
        inGame_ = false;
        // A check can finish during play, so the flags, not the earlier display, decide what
        // returns.
        SetOn(checkingGroup, checking_);
        SetOn(nointernet, failed_);
    });
}

void CheckConnection::OnDestroy() {
    if (eng::Button* b = checkAgain.Get()) b->onClick.Unsubscribe(againSub_);
    againSub_ = 0;
}

// These hooks are static and outlive the component; their handlers capture this and must be
// removed.
CheckConnection::~CheckConnection() {
    GameCoreManager::ActionOnPlay.Unsubscribe(playSub_);
    GameCoreManager::ActionOnIdle.Unsubscribe(idleSub_);
}

void CheckConnection::Init() {
    gameObject()->SetActive(true);
    failed_ = false;
    SetOn(checkingGroup, !inGame_);
    SetOn(nointernet, false);
    // Ends a check still waiting, so its late answer cannot overwrite the new one's flags.
    StopAllCoroutines();
    StartCoroutine(Check());
}

eng::Routine CheckConnection::Check() {
    checking_ = true;
    const std::string url = Links::ConnectivityAddress();
    bool ok = false;
    if (url.empty()) {
        eng::Log::Line("Connection check: no address is set; playing offline");
    } else {
        eng::HttpRequest req = eng::Http::Get(url);
        co_await req;
        ok = req.ok();
        if (!ok) eng::Log::Line("Connection check failed: " + req.errorText() + "; playing offline");
    }
    checking_ = false;
    if (ok) {
        gameObject()->SetActive(false);
        co_return;
    }
    failed_ = true;
    SetOn(checkingGroup, false);
    SetOn(nointernet, !inGame_);
}

}  // namespace game
