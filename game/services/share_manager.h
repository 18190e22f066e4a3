// ShareManager: shares a picture of the screen. At the end of the frame the screen is read
// back, written as "shared img.png" in the cache folder (replacing the last one) and handed to
// the platform's share sheet with a subject and a text; its answer goes to the log.
#pragma once
#include <string>

#include "engine/scene/component.h"

namespace game {

class ShareManager : public eng::Component {
public:
    static inline ShareManager* instance = nullptr;
    static constexpr const char* kFileName = "shared img.png";
    static constexpr const char* kSubject = "Subject goes here";
    static constexpr const char* kText = "Hello world!";

    // Starts the share routine.
    void Share();
    // Where the picture is written.
    static std::string FilePath();

    void Awake() override;
    void OnDestroy() override;
    ~ShareManager() override { ShareManager::OnDestroy(); }

private:
    eng::Routine TakeAndShare();
};

}  // namespace game
