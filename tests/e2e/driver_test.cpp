// The engine demo under the driver, spoken to through its pipes as an outside checker would:
// stepping, state, finding, clicking and typing into controls, bad commands, a screenshot and
// quitting.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "game_process.h"

namespace {

using e2e::GameProcess;
using e2e::Json;
using e2e::TempDir;

Json Find(GameProcess& p, const std::string& path) { return p.Send({{"cmd", "find"}, {"path", path}}); }

}  // namespace

TEST(DriverDemo, StepStateFindClickTypeScreenshotAndQuit) {
    TempDir data;
    GameProcess p({"--demo", "--seed", "7", "--data-dir", data.path()});
    ASSERT_TRUE(p.running());

    EXPECT_EQ(p.Step(3)["ok"], true);
    Json state = p.State();
    EXPECT_EQ(state["ok"], true);
    EXPECT_EQ(state["frame"], 3);

    Json button = Find(p, "Canvas/ClickButton");
    EXPECT_EQ(button["active"], true);
    EXPECT_EQ(button["control"], "Button");
    EXPECT_EQ(button["interactable"], true);
    EXPECT_EQ(button["text"], "Click me");
    EXPECT_EQ(Find(p, "Canvas/ClickCount")["text"], "Clicks: 0");

    EXPECT_EQ(p.Send({{"cmd", "click"}, {"path", "Canvas/ClickButton"}})["ok"], true);
    EXPECT_EQ(p.Send({{"cmd", "click"}, {"path", "Canvas/ClickButton"}})["ok"], true);
    EXPECT_EQ(Find(p, "Canvas/ClickCount")["text"], "Clicks: 2");

    // The raw pointer at the reported screen point reaches the same button.
    Json at = button["screen"];
    p.Send({{"cmd", "pointer"}, {"phase", "down"}, {"x", at[0]}, {"y", at[1]}});
    p.Step(1);
    p.Send({{"cmd", "pointer"}, {"phase", "up"}, {"x", at[0]}, {"y", at[1]}});
    p.Step(1);
    EXPECT_EQ(Find(p, "Canvas/ClickCount")["text"], "Clicks: 3");

    // Typing focuses the field; "\b" is a backspace and "\n" ends the edit.
    Json typed = p.Send({{"cmd", "type"}, {"path", "Canvas/NameField"}, {"text", "Bobx\bby"}});
    EXPECT_EQ(typed["ok"], true) << typed.dump();
    Json field = Find(p, "Canvas/NameField");
    EXPECT_EQ(field["value"], "Bobby");
    EXPECT_EQ(field["focused"], true);
    EXPECT_EQ(Find(p, "Canvas/Greeting")["text"], "Hello, Bobby!");
    p.Send({{"cmd", "type"}, {"path", "Canvas/NameField"}, {"text", "\n"}});
    EXPECT_EQ(Find(p, "Canvas/NameField")["focused"], false);

    // Bad commands get ok:false with a reason, and the run goes on.
    struct Bad {
        const char* line;
        const char* reason;
    };
    for (Bad b : {Bad{"this is not json", "JSON"}, Bad{R"({"cmd":"fly"})", "unknown command"},
                  Bad{R"({"cmd":"click"})", "path"},
                  Bad{R"({"cmd":"type","path":"Canvas/NameField"})", "text"},
                  Bad{R"({"cmd":"find","path":"Canvas/Nothing"})", "no object"},
                  Bad{R"({"cmd":"click","path":"Canvas/Nothing"})", "no object"},
                  Bad{R"({"cmd":"click","path":"Title"})", "not a control"},
                  Bad{R"({"cmd":"type","path":"Canvas/ClickButton","text":"x"})",
                      "not an input field"}}) {
        Json answer = p.SendLine(b.line);
        ASSERT_TRUE(answer.is_object()) << b.line;
        EXPECT_EQ(answer["ok"], false) << b.line;
        EXPECT_NE(answer.value("error", "").find(b.reason), std::string::npos)
            << b.line << " -> " << answer.dump();
    }
    EXPECT_EQ(Find(p, "Canvas/ClickCount")["text"], "Clicks: 3") << "nothing was clicked";
    EXPECT_EQ(p.Step(1)["ok"], true);

    std::string shot = data.path() + "/shot.png";
    EXPECT_EQ(p.Send({{"cmd", "screenshot"}, {"file", shot}})["ok"], true);
    std::ifstream png(shot, std::ios::binary);
    char sig[8] = {};
    png.read(sig, 8);
    EXPECT_EQ(std::string(sig, 8), std::string("\x89PNG\r\n\x1a\n", 8));

    EXPECT_EQ(p.Send({{"cmd", "quit"}})["ok"], true);
    EXPECT_EQ(p.Wait(), 0);
}
