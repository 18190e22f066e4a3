// StoreNotice ("Canvas/StoreNotice"): tells the player, in plain words and once each, what
// happened to the saved progress: moved aside (and where), cannot be saved this run, the disk
// is full. It reads the current store's reports every frame; a notice is a card over the game
// (the child "Panel") with the message and an OK button that closes it. Several wait their turn.
#pragma once
#include <deque>
#include <set>
#include <string>

#include "engine/scene/component.h"
#include "engine/store/store.h"

namespace eng {
class GameObject;
class Label;
class Button;
}  // namespace eng

namespace game {

class StoreNotice : public eng::Component {
public:
    eng::GameObject* panel = nullptr;
    eng::Label* message = nullptr;
    eng::Button* okButton = nullptr;

    // The words for a report; empty for one the player need not hear of.
    static std::string TextFor(const eng::StoreReport& report);

    void Start() override;
    void Update() override;
    void Close();
    bool showing() const;

private:
    std::deque<std::string> waiting_;
    std::set<int> told_;  // kinds already told this run
};

eng::GameObject* BuildStoreNotice(eng::GameObject* canvas);

}  // namespace game
