// The notice that tells the player what happened to the saved progress.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>

#include "engine/scene/game_object.h"
#include "engine/store/store.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "game/ui/store_notice.h"
#include "tests/game/game_scene_rig.h"

using namespace game;
using Kind = eng::StoreReport::Kind;

// The expected words are matched as substrings, so the rest of a sentence may be reworded without
// touching this test. ReadOnly and MemoryOnly share the same words.
TEST(StoreNotice, EachReportIsToldInPlainWordsOnce) {
    struct Case {
        Kind kind;
        const char* words;
    };
    const Case cases[] = {
        {Kind::MovedAside, "kept as /data/prefs.sqlite.damaged-1"},
        {Kind::ReadOnly, "cannot be saved this run"},
        {Kind::MemoryOnly, "cannot be saved this run"},
        {Kind::DiskFull, "The disk is full"},
        {Kind::WriteFailed, "cannot be saved right now"},
    };
    for (const Case& c : cases)
        EXPECT_NE(StoreNotice::TextFor({c.kind, "/data/prefs.sqlite", "/data/prefs.sqlite.damaged-1"}).find(c.words),
                  std::string::npos)
            << static_cast<int>(c.kind);
    // WritingAgain yields an empty text: there is nothing to tell the player.
    EXPECT_EQ(StoreNotice::TextFor({Kind::WritingAgain, "", ""}), "");
}

TEST(StoreNotice, ADamagedStoreIsToldOverTheGameUntilOk) {
    namespace fs = std::filesystem;
    char tmpl[] = "/tmp/rowbreaker-notice-XXXXXX";
    // mkdtemp writes the directory's final name over the X's, so the template has to be a writable
    // array and not a string literal.
    const std::string dir = mkdtemp(tmpl);
    { std::ofstream(dir + "/prefs.sqlite") << std::string(5000, 'G'); }
    {
        game::testing::GameSceneRig rig;
        auto store = eng::Store::Open(dir + "/prefs.sqlite");
        // The store must be current before the frame below, which is what brings up the notice.
        eng::Store::SetCurrent(store.get());
        rig.scene->Frame(rig.kFrame);
        eng::GameObject* root = rig.scene->Find("Canvas/StoreNotice");
        ASSERT_NE(root, nullptr);
        auto* notice = root->GetComponent<StoreNotice>();
        ASSERT_TRUE(notice->showing());
        EXPECT_NE(notice->message->text.find(dir + "/prefs.sqlite.damaged-"), std::string::npos) << notice->message->text;
        notice->okButton->onClick.Invoke();
        EXPECT_FALSE(notice->showing());
        rig.scene->Frame(rig.kFrame);
        EXPECT_FALSE(notice->showing());  // told once
        // Locals go in reverse order, so this store dies before the rig. Making the rig's store
        // current again keeps the current pointer from dangling.
        eng::Store::SetCurrent(rig.store.get());
    }
    fs::remove_all(dir);
}
