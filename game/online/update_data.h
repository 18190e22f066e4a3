// UpdateData: keeps the server copy of the progress in step. After a log-in it sends the time
// zone and downloads the progress record; it uploads the record after every change that
// matters, and tells the server when a gift was received. Failures go to the log only.
#pragma once
#include <vector>

#include "engine/net/http.h"
#include "engine/scene/component.h"
#include "engine/scene/hook.h"
#include "engine/time/routine.h"

namespace game {

class UpdateData : public eng::Component {
public:
    void UpdateTimeZone();
    void GetData();
    void SendData();
    void ReciverRegisterGift();
    void ReciverDailyGift();

    // The offset from UTC in hours as sent: the shortest decimal form (7, 5.5, -3.5, 5.75).
    static std::string OffsetText(double hours);

    void Start() override;
    void OnDestroy() override;

private:
    eng::Routine Send(const char* what, std::string path, eng::HttpForm fields);
    eng::Routine Download();
    std::vector<std::pair<eng::Hook<>*, eng::HookId>> hooks_;
};

}  // namespace game
