/*
 * Turns backend events into HTTP requests. Start subscribes to the BackendManager hooks, and the
 * handlers start coroutines that wait for the answer without blocking the game. The posts share
 * Send, which does nothing with the answer but log a failure, while Download parses its answer and
 * passes the record on through BackendManager::itemData. The subscription ids are kept because the
 * handlers capture `this` and must be withdrawn in OnDestroy.
 */
#include "game/online/update_data.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "engine/platform/clock.h"
#include "engine/platform/log.h"
#include "game/online/backend_manager.h"
#include "game/online/backend_request.h"

namespace game {

std::string UpdateData::OffsetText(double hours) {
    // Single precision, shortest form: 7, 5.5, -3.5, 5.75.
    const float h = static_cast<float>(hours);
    char text[32];
    // Stops at the first text that reads back as the same float: 5.75 gives 6, then 5.8, then
    // 5.75. Nine significant digits are enough to restore a float exactly.
    for (int digits = 1; digits <= 9; ++digits) {
        std::snprintf(text, sizeof text, "%.*g", digits, static_cast<double>(h));
        if (std::strtof(text, nullptr) == h) break;
    }
    return text;
}

void UpdateData::Start() {
    auto on = [this](eng::Hook<>& hook, std::function<void()> fn) { hooks_.emplace_back(&hook, hook.Subscribe(fn)); };
    on(BackendManager::ActionOnLoginDone, [this] {
        // Both requests are started in the same call; the download does not wait for the time zone
        // to be accepted.
        UpdateTimeZone();
        GetData();
    });
    on(BackendManager::ActionOnCreatDefaultData, [this] { SendData(); });
    on(BackendManager::ActionUpdateDataToServer, [this] {
        // A change made while logged out is not uploaded from here; the default-data handler above
        // has no such check.
        if (BackendManager::isLogedIn) SendData();
    });
    on(BackendManager::ActionOnReciverRegisterReward, [this] { ReciverRegisterGift(); });
    on(BackendManager::ActionOnReciverDailyReward, [this] { ReciverDailyGift(); });
}

void UpdateData::OnDestroy() {
    for (auto& [hook, id] : hooks_) hook->Unsubscribe(id);
    hooks_.clear();
}

// `path` and `fields` are taken by value because the coroutine lives on after the caller's
// temporaries. `what` stays a bare pointer, so pass a string literal.
eng::Routine UpdateData::Send(const char* what, std::string path, eng::HttpForm fields) {
    eng::HttpRequest req = BackendRequest::Post(path, fields, true);
    co_await req;
    if (!req.ok()) eng::Log::Line(std::string(what) + ": " + (req.valid() ? req.errorText() : "offline"));
}

void UpdateData::UpdateTimeZone() {
    const double hours = eng::Clock::UtcOffsetHours();
    StartCoroutine(Send("set-timezone", "user/set-timezone", {{"timezone", OffsetText(hours)}}));
}

eng::Routine UpdateData::Download() {
    eng::Log::Line(BackendRequest::Address("user/get-score?game_id=1"));
    eng::HttpRequest req = BackendRequest::Get("user/get-score?game_id=1", true);
    co_await req;
    if (!req.ok()) {
        eng::Log::Line("get-score: " + (req.valid() ? req.errorText() : std::string("offline")));
        co_return;
    }
    auto record = WireRecords::ReadAllData(req.body());
    if (!record) co_return;  // not the item record: allData stays as it was
    BackendManager::itemData(record->data);
}

void UpdateData::GetData() { StartCoroutine(Download()); }

void UpdateData::SendData() {
    if (!BackendManager::instance) return;
    // Written out before the request starts, so the upload carries the progress as it is now,
    // whatever changes while it is under way.
    const std::string json = WireRecords::Write(BackendManager::instance->allData);
    eng::Log::Line(BackendRequest::Address("user/update-score"));
    StartCoroutine(Send("update-score", "user/update-score", {{"game_id", "1"}, {"score", json}}));
}

void UpdateData::ReciverRegisterGift() {
    StartCoroutine(Send("installation gift", "user/receive-installation-gift", {{"installation_gift", "1"}}));
}

void UpdateData::ReciverDailyGift() {
    StartCoroutine(Send("daily gift", "user/receive-daily-gift", {{"daily_gift", "1"}}));
}

}  // namespace game
