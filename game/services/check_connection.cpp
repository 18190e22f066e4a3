#include "game/services/check_connection.h"

#include "engine/net/http.h"
#include "engine/platform/log.h"
#include "engine/scene/game_object.h"
#include "engine/time/routine.h"
#include "engine/ui/button.h"
#include "game/services/links.h"

namespace game {

namespace {
void SetOn(const eng::ObjectRef& o, bool on) {
    if (eng::GameObject* g = o.Get()) g->SetActive(on);
}
}  // namespace

void CheckConnection::Start() {
    if (eng::Button* b = checkAgain.Get()) againSub_ = b->onClick.Subscribe([this] { Init(); });
}

void CheckConnection::OnDestroy() {
    if (eng::Button* b = checkAgain.Get()) b->onClick.Unsubscribe(againSub_);
    againSub_ = 0;
}

void CheckConnection::Init() {
    gameObject()->SetActive(true);
    SetOn(checkingGroup, true);
    SetOn(nointernet, false);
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
    SetOn(checkingGroup, false);
    SetOn(nointernet, true);
}

}  // namespace game
